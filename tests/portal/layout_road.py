"""The frame of every report as a visitor meets it, in the browser test: no
box covers a button or a heading of the page; the last-update bar offers
only the export kinds the report takes, and each one it offers answers with
a file; a print of the tender list fits its landscape pages with every
column and without the paging links (photographed through Chromium's print
to PDF and pdftoppm, its words placed by pdftotext). Called by
browser_test.py with its driver.
"""
import base64
import os
import re
import subprocess
import urllib.error
import urllib.request

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC

# The export buttons of the last-update bar and the kind each asks for.
BUTTONS = {"btExportarXLS": 1, "btExportarPDF": 2, "btExportarCSV": 3, "btExportarODT": 4, "btExportarODS": 5}

# Each element the visitor reads or clicks must be the one found at its
# centre, once scrolled into view: a box drawn over it would be found there.
COVERED = """
var out = [];
var wanted = document.querySelectorAll('h1, #atualizacao input, #relatorio th, #historico th, #filtros th');
for (var i = 0; i < wanted.length; i++) {
  var el = wanted[i];
  if (!el.offsetParent || el.getClientRects().length === 0) continue;
  el.scrollIntoView({block: 'center', inline: 'center'});
  var r = el.getBoundingClientRect();
  if (r.width < 2 || r.height < 2) continue;
  var hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  if (hit && !el.contains(hit) && !hit.contains(el)) {
    out.push((el.id || el.tagName) + ' "' + el.textContent.trim().slice(0, 40) + '" under ' + hit.tagName + ' "' +
             hit.textContent.trim().slice(0, 40) + '"');
  }
}
return out;
"""


def report_links(driver, base):
    driver.get(base + "/")
    return [a.get_attribute("href") for a in driver.find_elements(By.CSS_SELECTOR, "#relatorios a[href]")]


def answers_with_file(url):
    try:
        with urllib.request.urlopen(url) as answer:
            return (answer.headers.get("Content-Disposition") or "").startswith("attachment")
    except urllib.error.HTTPError:
        return False


def frames_of_every_report(driver, wait, base):
    """Every report of the index: nothing covered, and every export button it offers works."""
    problems = []
    links = report_links(driver, base)
    assert len(links) >= 40, "the index lists %d reports" % len(links)
    for link in links:
        driver.get(link)
        wait.until(EC.presence_of_element_located((By.ID, "relatorio")))
        for covered in driver.execute_script(COVERED):
            problems.append("%s: %s" % (link[len(base):], covered))
        offered = [b.get_attribute("id") for b in driver.find_elements(By.CSS_SELECTOR, "#atualizacao input[id]")
                   if b.get_attribute("id") in BUTTONS]
        for button in offered:
            if not answers_with_file(link + "&tipoarquivo=%d" % BUTTONS[button]):
                problems.append("%s: %s gives no file" % (link[len(base):], button))
    assert not problems, "\n".join(problems)
    # The staff list exports kinds 1 to 3 only, and offers no other.
    driver.get(base + "/pessoal-servidores?visao=1")
    offered = sorted(b.get_attribute("id") for b in driver.find_elements(By.CSS_SELECTOR, "#atualizacao input[id]"))
    assert offered == ["btExportarCSV", "btExportarPDF", "btExportarXLS", "btImprimir"], offered
    # An export the level does not take says why, in the component's words, escaped once.
    driver.get(base + "/pessoal-servidores?visao=1&tipoarquivo=4")
    message = driver.find_element(By.CSS_SELECTOR, ".erro").text
    assert message.startswith("Um Erro Ocorreu: ") and "&" not in message, message
    print("ok: %d reports: no box covers a button or a heading, every export button offered gives a file"
          % len(links))


def page_words(pdf, page):
    """The width and height of a PDF page, and its words with their left and right ends."""
    xhtml = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-"], check=True,
                           capture_output=True, text=True).stdout
    width, height = (float(v) for v in re.search(r'<page width="([\d.]+)" height="([\d.]+)"', xhtml).groups())
    words = [(w, float(x0), float(x1)) for x0, x1, w in
             re.findall(r'<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>', xhtml)]
    return width, height, words


def tender_list_print(driver, wait, base, artifacts):
    """The tender list printed: landscape pages, every column inside the first, no paging links."""
    driver.get(base + "/licitacoes?visao=1&anovigencia=2021")
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table#tbTabela")))
    heads = [th.text.strip() for th in driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbTabela tr.Class_TituloRel th")]
    assert "Possui Anexo" in " ".join(heads).replace("\n", " "), heads
    pdf = os.path.join(artifacts, "licitacoes-impressao.pdf")
    printed = driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})
    with open(pdf, "wb") as f:
        f.write(base64.b64decode(printed["data"]))
    subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                    os.path.join(artifacts, "licitacoes-impressao")], check=True)
    width, height, words = page_words(pdf, 1)
    assert width > height, "the print is not landscape: %s x %s" % (width, height)
    inside = {w for w, x0, x1 in words if x0 >= 0 and x1 <= width}
    for head in heads:
        for word in head.split():
            assert word in inside, "the column %r is not inside the printed page (%r)" % (head, word)
    assert not {"Próxima", "página"} & {w for w, _, _ in words}, "the paging links are printed"
    # The list itself is few screens long on the page.
    length = driver.execute_script("return document.documentElement.scrollHeight")
    rows = len(driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbTabela tr[id^='tbTabela_parLinha']"))
    assert rows >= 100 and length < 5000, "%d rows make a %d px page" % (rows, length)
    print("ok: the tender list prints its %d columns on landscape pages; 100 rows make a %d px page"
          % (len(heads), length))
