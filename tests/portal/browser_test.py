"""The drill-down in a real browser: headless Chromium opens the programme
page of the portal stand-in over the demo warehouse, clicks the first row's
link, and must land on the action level with the chosen programme in the
navigation history; one level further, the history's first row leads back to
the programmes. The last-update bar shows its date, and its export buttons
download the report as XLSX and CSV, read back here. Back and a new click
give a trail of the right depth; a page opened directly shows no trail of
another report. Then the commitment drill-down: a creditor's commitments
with their subtotals, page 2 and back. The open-data page hands over an
extract's archive, opened here. The revenue road: revenue by nature from
level 1 to level 3 with the history trail, and the list by source of funds
into level 1 of a source; revenue of 2012 down to levels 7 and 8 with the
whole trail; daily revenue to its second page. The tax revenue drills from a month to its
accounting types, their second page, a type's load types and a load type's
taxes; the assessed revenue by nature goes down three levels. The personnel
totals drill from the entity through the department levels and the posts
of a division to its staff; the active staff list goes to page 2 and
back, and a staff card opens alike clicked and as a shared link in a new
session; the year and months chosen in the index's form, before any
button, go with its report links; a financial transfer of the list opens its page; the agreements
list goes to its second page and an agreement. A screenshot of each page
is kept as a test artifact.

usage: browser_test.py PORTAL_URL ARTIFACT_DIR
"""
import csv
import glob
import io
import os
import re
import sys
import tempfile
import time
import urllib.error
import urllib.request
import zipfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import Select, WebDriverWait

from citizen_road import phone_print_and_months
from content_road import publications_and_users, structure_and_search
from expense_views_road import other_views
from layout_road import frames_of_every_report, tender_list_print


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1400,1000",
                 "--user-data-dir=" + profile):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root otherwise
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def downloaded(folder, extension, timeout=30):
    """The one finished download with `extension` in `folder`."""
    end = time.time() + timeout
    while time.time() < end:
        done = [f for f in glob.glob(os.path.join(folder, "*" + extension))]
        partial = glob.glob(os.path.join(folder, "*.crdownload"))
        if done and not partial:
            return done[0]
        time.sleep(0.1)
    raise AssertionError("no %s download in %s: %s" % (extension, folder, os.listdir(folder)))


def clear_history(driver, base):
    """Starts a walk with an empty navigation history."""
    driver.get(base + "/")
    driver.execute_script("LimparHistorico();")


def report_table(wait):
    """The report's table, once the page shows it."""
    return wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table#tbTabela")))


def report_block(wait):
    """The report's record block (a card, a header), once the page shows it."""
    return wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table#tbEmpenho")))


def heading(wait, text):
    """Waits for a table heading that reads `text`."""
    return wait.until(EC.presence_of_element_located((By.XPATH, "//th[normalize-space(.)='%s']" % text)))


def paging_position(driver):
    """The paging bar's "Página N de M"."""
    return driver.find_element(By.ID, "txtPaginacao").get_attribute("textContent")


def assert_position(driver, expected):
    position = paging_position(driver)
    assert position == expected, position


def turn_page(driver, wait, link_text, page):
    """Follows the paging link that reads `link_text` to page `page`, then
    waits for the report table."""
    driver.find_element(By.PARTIAL_LINK_TEXT, link_text).click()
    wait.until(EC.url_contains("numpag=%d" % page))
    return report_table(wait)


def follow_bar(driver, wait, bar, link_text, page):
    """Follows the link of the paging bar `bar` that reads `link_text` to page `page`."""
    driver.find_element(By.XPATH, "//table[@id='%s']//a[contains(., '%s')]" % (bar, link_text)).click()
    wait.until(EC.url_contains("numpag=%d" % page))


def open_row_page(driver, wait, url, row, title):
    """Opens the list at `url`, then the page of its row that holds `row`,
    once the page shows the heading `title`."""
    driver.get(url)
    click_row(wait, row)
    wait.until(EC.url_contains("visao=2"))
    heading(wait, title)


def filtered_list_to_page_2(driver, wait, url, pages, kept, screenshot):
    """Opens the list at `url`: page 1 of `pages` under its filter summary,
    kept in `screenshot`; then "Próxima" to page 2, whose address keeps `kept`."""
    driver.get(url)
    report_table(wait)
    assert_position(driver, "Página 1 de %d" % pages)
    assert driver.find_elements(By.CSS_SELECTOR, "#filtros"), "no filter summary"
    driver.save_screenshot(screenshot)
    turn_page(driver, wait, "Próxima", 2)
    assert_position(driver, "Página 2 de %d" % pages)
    assert kept in driver.current_url, driver.current_url


def assert_sections(driver, titles):
    for title in titles:
        assert driver.find_elements(By.XPATH, "//th[normalize-space(.)='%s']" % title), "no section %s" % title


def assert_no_error(driver, message):
    assert "Um Erro Ocorreu" not in driver.page_source, message


def assert_pdf(link):
    """The document a download link gives is a PDF."""
    with urllib.request.urlopen(link.get_attribute("href")) as answer:
        assert answer.read().startswith(b"%PDF"), "the document is no PDF"


def folded_contracts(driver):
    """The titles of the report's marks of folded contracts."""
    marks = driver.find_elements(By.CSS_SELECTOR, "#relatorio span[title^='Contratos adicionais: ']")
    return [m.get_attribute("title") for m in marks]


def check_update_bar_and_downloads(driver, wait, programme, artifacts):
    bar = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#atualizacao table#tbAtualizacao")))
    assert "Última Atualização em: 31/01/2016" in bar.text, bar.text
    page_url = driver.current_url
    folder = os.path.join(artifacts, "downloads")
    os.makedirs(folder, exist_ok=True)
    for old in glob.glob(os.path.join(folder, "*")):
        os.remove(old)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
    expected = {
        "1": ("btExportarXLS", ".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
        "3": ("btExportarCSV", ".csv", "text/csv; charset=utf-8"),
    }
    for kind, (button, extension, content_type) in expected.items():
        driver.find_element(By.ID, button).click()
        path = downloaded(folder, extension)
        data = open(path, "rb").read()
        if extension == ".xlsx":
            with zipfile.ZipFile(io.BytesIO(data)) as book:
                sheet = book.read("xl/worksheets/sheet1.xml").decode("utf-8")
            assert programme in sheet, "the XLSX lacks %r" % programme
        else:
            rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig")), delimiter=";"))
            assert any(r and r[0] == programme for r in rows), "the CSV lacks %r: %r" % (programme, rows[:4])
        # The same request as the button's: the file's type, as an attachment.
        sep = "&" if "?" in page_url else "?"
        with urllib.request.urlopen(page_url + sep + "tipoarquivo=" + kind) as answer:
            assert answer.headers["Content-Type"] == content_type, answer.headers["Content-Type"]
            disposition = answer.headers["Content-Disposition"] or ""
            assert disposition.startswith("attachment; filename=") and disposition.endswith(extension + '"'), \
                disposition
    assert driver.current_url == page_url, "a download left the page: %s" % driver.current_url


def history_heads(driver):
    """The navigation history's column heads a visitor sees."""
    return [th.text for th in driver.find_elements(By.CSS_SELECTOR, "#historico tr.Class_TituloRel th") if th.is_displayed()]


def trail_rows(driver):
    return driver.find_elements(By.CSS_SELECTOR, "#historico tr[id^='tbHistorico_parLinha']")


def check_trail_after_back(driver, wait, base):
    driver.get(base + "/despesa-programa?visao=1")
    table = legend_table(wait, "Programa: ")
    table.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    actions = legend_table(wait, "Ação: ")
    links = actions.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha'] td:first-child a")
    assert len(links) >= 2, "the test needs two actions, got %d" % len(links)
    links[0].click()
    wait.until(EC.url_contains("visao=3"))
    assert len(trail_rows(driver)) == 2
    # Back to the actions, then another action: two rows, the second the new one.
    driver.back()
    wait.until(EC.url_contains("visao=2"))
    actions = legend_table(wait, "Ação: ")
    assert len(trail_rows(driver)) == 1, "after Back: %d trail rows" % len(trail_rows(driver))
    second = actions.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha'] td:first-child a")[1]
    second_text = second.text.strip()
    second.click()
    wait.until(EC.url_contains("visao=3"))
    legend_table(wait, "Nat. da Despesa: ")
    trail = trail_rows(driver)
    assert len(trail) == 2, "Back then a new click: %d trail rows" % len(trail)
    assert second_text in trail[1].text, "%r not in %r" % (second_text, trail[1].text)
    driver.save_screenshot(os.path.join(sys.argv[2], "4-depois-de-voltar.png"))
    # Opened directly: another report's page, and this report at another
    # entity, show none of the trail the cookie still holds.
    for url in ("/despesa-acao?visao=2&ano=2014&dest=0", "/despesa-programa?visao=2&banco=DW_CAMARA&ano=2015&programa=1"):
        driver.get(base + url)
        wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table")))
        assert not trail_rows(driver), "%s shows a foreign trail" % url


def commitments(driver, wait, base, artifacts):
    """The commitment drill-down: a creditor of the creditor list opens its
    commitments with day subtotals; the paging bar leads to page 2 and back."""
    driver.get(base + "/empenho?visao=1&ano=2014&mesinicial=-1&mesfinal=-1&unidadegestora=1&programa=12")
    creditors = legend_table(wait, "Credor: ")
    driver.save_screenshot(os.path.join(artifacts, "5-credores.png"))
    creditor = creditors.find_element(By.XPATH, ".//tr[starts-with(@id, 'tbTabela_parLinha')]"
                                                "[td[contains(., 'Serra Azul')]]//td/a")
    creditor.click()
    wait.until(EC.url_contains("visao=2"))
    table = legend_table(wait, "Nr. Empenho: ")
    assert "forug=" in driver.current_url, driver.current_url
    assert table.find_elements(By.XPATH, ".//td[normalize-space(.)='Total do dia']"), "no day subtotal row"
    first = table.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1").text
    driver.save_screenshot(os.path.join(artifacts, "6-empenhos.png"))
    follow_bar(driver, wait, "tbPageTop", "Próxima", 2)
    legend_table(wait, "Nr. Empenho: ")
    position = paging_position(driver)
    assert position.startswith("Página 2 de "), position
    driver.save_screenshot(os.path.join(artifacts, "7-empenhos-pagina-2.png"))
    follow_bar(driver, wait, "tbPageTop", "anterior", 1)
    back = legend_table(wait, "Nr. Empenho: ")
    assert back.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1").text == first, "page 1 differs on return"
    # A commitment row opens its page: the header table and the items.
    back.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=3"))
    header = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbEmpenho")))
    assert "Número Empenho:" in header.text and "Serra Azul" in header.text, header.text[:300]
    items = driver.find_element(By.XPATH, "//table[@id='tbTabela'][.//th[normalize-space(.)='Valor Unitário']]")
    assert items.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha']"), "the items table has no rows"
    driver.save_screenshot(os.path.join(artifacts, "8-empenho.png"))
    print("ok: creditor -> commitments with subtotals -> page 2 -> page 1 -> commitment page")
    # A commitment of 2016 shows every section; a service invoice's key opens its notice.
    driver.get(base + "/empenho?visao=3&ano=2016&mesinicial=-1&mesfinal=-1&unidadegestora=1&empenho=1&anoemissao=2016")
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbEmpenho")))
    titles = [t.text.strip() for t in driver.find_elements(By.CSS_SELECTOR, "table#tbTabela th div:first-child")]
    for wanted in ("Documentos Comprobatórios", "Liquidações", "Localização dos Gastos", "Pagamentos", "Retenções",
                   "Informações dos Beneficiários"):
        assert wanted in titles, "no %s table: %r" % (wanted, titles)
    assert any(t.startswith("Informações") for t in titles), titles
    driver.find_element(By.XPATH, "//a[contains(@href, 'jAlert') and normalize-space(.)='VRF005001']").click()
    notice = wait.until(EC.visibility_of_element_located((By.ID, "jalert")))
    assert "nota fiscal pesquisada é de serviços" in notice.text, notice.text
    driver.save_screenshot(os.path.join(artifacts, "9-empenho-2016.png"))
    print("ok: a 2016 commitment page with every section and its notice")


def check_open_data(driver, wait, base, artifacts):
    """From the index to the open-data page: the planning extract of a
    period downloads as a zip holding one ISO-8859-1 XML entry."""
    driver.get(base + "/")
    driver.find_element(By.ID, "dados-abertos").click()
    form = wait.until(EC.presence_of_element_located((By.ID, "dadosabertos")))
    driver.execute_script("arguments[0].ano.value = '2013'; arguments[0].dtinicial.value = '2013-01-01';"
                          "arguments[0].dtfinal.value = '2013-03-31';", form)
    form.find_element(By.CSS_SELECTOR, "button[value='planejamento']").click()
    link = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#resultado a#arquivo")))
    assert link.text == "planejamento-prefeitura-municipal-de-vale-verde-2013-01-01-2013-03-31.zip", link.text
    driver.save_screenshot(os.path.join(artifacts, "5-dados-abertos.png"))
    folder = os.path.join(artifacts, "downloads")
    for old in glob.glob(os.path.join(folder, "*")):
        os.remove(old)
    link.click()
    with zipfile.ZipFile(downloaded(folder, ".zip")) as archive:
        assert archive.namelist() == ["Planejamento.xml"], archive.namelist()
        data = archive.read("Planejamento.xml")
    assert data.startswith(b"<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<Planejamento>\n\t<Principal>"), data[:80]
    text = data.decode("latin-1")
    assert "<Exercicio>2013</Exercicio>" in text and "Manutenção" in text and "&#8211;" in text, text[:400]
    assert "<Mes>4</Mes>" not in text, "the extract left its period"


def legend_table(wait, legend):
    return wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='%s']" % legend)))


def first_row_link(table):
    link = table.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a")
    text = link.text.strip()
    assert text, "the first row has no text"
    return link, text


def revenue_road(driver, wait, base, artifacts):
    """Revenue by nature, 2014: level 1 to 2 to 3 with the history; then the
    sources of funds into level 1 of the first source."""
    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href='/receita-natureza?visao=1']").click()
    link, category = first_row_link(legend_table(wait, "Categoria Econômica "))
    driver.save_screenshot(os.path.join(artifacts, "8-receita-nivel1.png"))
    link.click()
    wait.until(EC.url_contains("visao=2"))
    assert "idNatureza=" in driver.current_url, driver.current_url
    link, origin = first_row_link(legend_table(wait, "SubCategoria Econômica "))
    history = driver.find_element(By.ID, "historico").text
    assert category.split(" - ", 1)[-1] in history, "history %r lacks %r" % (history, category)
    link.click()
    wait.until(EC.url_contains("visao=3"))
    species = legend_table(wait, "Espécie: ")
    assert species.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha']"), "level 3 shows no rows"
    trail = trail_rows(driver)
    assert len(trail) == 2, "history rows: %d" % len(trail)
    assert origin.split(" - ", 1)[-1] in trail[1].text, trail[1].text
    driver.save_screenshot(os.path.join(artifacts, "9-receita-nivel3.png"))

    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href='/receita-fonte?visao=1']").click()
    link, source = first_row_link(legend_table(wait, "Fonte Recurso: "))
    link.click()
    wait.until(EC.url_contains("/receita-natureza?visao=1"))
    assert "fonterecurso=01" in driver.current_url, driver.current_url
    legend_table(wait, "Categoria Econômica ")
    driver.save_screenshot(os.path.join(artifacts, "10-receita-fonte-nivel1.png"))
    print("ok: revenue %s -> %s -> species; source %s -> level 1" % (category, origin, source))


def row_links(driver):
    return driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbTabela tr[id^='tbTabela_parLinha'] td:first-child a")


def check_tax_road(driver, wait, base, artifacts):
    driver.get(base + "/receitas-tributos?visao=1&ano=2014")
    report_table(wait)
    march = [a for a in row_links(driver) if a.text.strip() == "Março"]
    assert march, "no March row"
    march[0].click()
    wait.until(EC.url_contains("visao=2"))
    bar = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbPageBottom")))
    assert row_links(driver)[0].text.strip() == "Lançamento Ordinário"
    bar.find_element(By.LINK_TEXT, "2").click()
    wait.until(EC.url_contains("numpag=2"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbPageBottom")))
    assert "visao=2" in driver.current_url, driver.current_url
    first = row_links(driver)[0]
    assert first.text.strip() == "Lote de Lançamento 101", first.text
    driver.save_screenshot(os.path.join(artifacts, "11-tipos-pagina-2.png"))
    first.click()
    wait.until(EC.url_contains("visao=3"))
    assert "numpaghist=2" in driver.current_url, driver.current_url
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table#tbTabela[novocab]")))
    loads = row_links(driver)
    assert [a.text.strip() for a in loads] == ["Arrecadado"], [a.text for a in loads]
    loads[0].click()
    wait.until(EC.url_contains("visao=4"))
    assert "tpcarga=1" in driver.current_url, driver.current_url
    table = report_table(wait)
    assert "Contribuição de Melhoria" in table.text, table.text
    assert not row_links(driver), "the tax level has no links"
    assert len(trail_rows(driver)) == 3, "tax trail rows: %d" % len(trail_rows(driver))
    driver.save_screenshot(os.path.join(artifacts, "12-tributos.png"))


def check_assessed_by_nature(driver, wait, base, artifacts):
    driver.get(base + "/receita-lancada-natureza?visao=1&ano=2014")
    legend = "table#tbTabela[legenda*='%s']"
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, legend % "Categoria Econômmica")))
    row_links(driver)[0].click()
    wait.until(EC.url_contains("nivel=2"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, legend % "Origem")))
    origins = row_links(driver)
    assert origins, "no origin rows"
    origin = origins[0].text.strip()
    origins[0].click()
    wait.until(EC.url_contains("nivel=3"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, legend % "Espécie")))
    assert "codigoReceita=11" in driver.current_url, driver.current_url
    trail = trail_rows(driver)
    assert len(trail) == 2, "nature trail rows: %d" % len(trail)
    assert origin in trail[1].text, "%r not in %r" % (origin, trail[1].text)
    # The rows' revenue code stays hidden under the short tax set's hidden
    # head; the title is the legend's text.
    assert history_heads(driver) == ["Descrição", "Valor Lançado"], history_heads(driver)
    assert all(len([td for td in row.find_elements(By.TAG_NAME, "td") if td.is_displayed()]) == 2 for row in trail)
    assert driver.title.startswith("Receita Lançada por Natureza — nível 3: Espécie — "), driver.title
    driver.save_screenshot(os.path.join(artifacts, "13-especies.png"))


def click_row(wait, text):
    """Clicks the link of the body row whose text holds `text`."""
    link = wait.until(EC.element_to_be_clickable((By.XPATH, "//table[@id='tbTabela']//tr[starts-with(@id, "
                                                  "'tbTabela_parLinha')][contains(., '%s')]//td/a" % text)))
    link.click()


def deepest_levels(driver, wait, base, artifacts):
    """Revenue of 2012 from level 1 down to the IRRF on salaries (level 6),
    its level 7 and its level 8, every level in the trail."""
    clear_history(driver, base)
    driver.get(base + "/receita-natureza?visao=1&ano=2012")
    path = ["RECEITAS CORRENTES", "RECEITA TRIBUTÁRIA", "IMPOSTOS", "Patrimônio e a Renda", "Renda Retido",
            "Rendimentos do Trabalho", "Servidores Ativos"]
    for level, text in enumerate(path, start=1):
        wait.until(EC.url_contains("visao=%d" % level))
        click_row(wait, text)
    wait.until(EC.url_contains("visao=8"))
    table = legend_table(wait, "Detalhamento: ")
    rows = table.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha']")
    assert "Servidores Ativos - Principal" in rows[0].text, rows[0].text
    assert not table.find_elements(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a"), "level 8 rows link"
    trail = trail_rows(driver)
    assert len(trail) == 7, "history rows at level 8: %d" % len(trail)
    assert "Rendimentos do Trabalho" in trail[5].text and "Servidores Ativos" in trail[6].text, trail[6].text
    driver.save_screenshot(os.path.join(artifacts, "14-receita-nivel8.png"))
    print("ok: revenue 2012 down to level 8 with %d history rows" % len(trail))


def daily_revenue(driver, wait, base, artifacts):
    """Daily revenue of January and February 2014, to its second page."""
    driver.get(base + "/receita-diaria?visao=1&ano=2014&unidadegestora=-1")
    report_table(wait)
    assert_position(driver, "Página 1 de 3")
    turn_page(driver, wait, "Próxima", 2)
    assert_position(driver, "Página 2 de 3")
    assert "ano=2014" in driver.current_url and "datainicial=" in driver.current_url, driver.current_url
    assert driver.find_elements(By.XPATH, "//td[normalize-space(.)='Total do dia']"), "no day total on page 2"
    driver.save_screenshot(os.path.join(artifacts, "15-receita-diaria-2.png"))
    print("ok: daily revenue page 2 of 3")


def logistics_road(driver, wait, base, artifacts):
    """Stock to a material's movements, the asset list and the vehicle list."""
    driver.get(base + "/")
    assert driver.find_elements(By.CSS_SELECTOR, "#relatorios a[href^='/estoque']"), "no stock in the menu"
    driver.get(base + "/estoque?visao=1&ano=2014&itensporpagina=10")
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table#tbTabela tr#tbTabela_parLinha1")))
    position = paging_position(driver)
    assert position.startswith("Página 1 de "), position
    driver.save_screenshot(os.path.join(artifacts, "estoque-1.png"))
    driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=2"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table#tbEstoque")))
    assert "cdmaterial=" in driver.current_url and "ano=" in driver.current_url, driver.current_url
    assert driver.find_elements(By.CSS_SELECTOR, "tr#tbTabela_parLinha1"), "no movements"
    driver.save_screenshot(os.path.join(artifacts, "estoque-movimentos.png"))
    driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=3"))
    report_block(wait)
    assert "idMovimento=" in driver.current_url, driver.current_url
    assert "Data do movimento" in driver.find_element(By.ID, "tbEmpenho").text
    driver.save_screenshot(os.path.join(artifacts, "estoque-ficha.png"))
    print("ok: stock -> movements -> card")
    for path, heading, field in (("/patrimonio", "Descrição", "Unidade Gestora"), ("/frotas", "Placa", "RENAVAM")):
        driver.get(base + "/")
        driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='%s']" % path).click()
        header = "//table[@id='tbTabela']//th[normalize-space(.)='%s']" % heading
        wait.until(EC.presence_of_element_located((By.XPATH, header)))
        driver.save_screenshot(os.path.join(artifacts, path.strip("/") + "-1.png"))
        driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
        wait.until(EC.url_contains("visao=2"))
        report_block(wait)
        assert field in driver.find_element(By.ID, "tbEmpenho").text, field
        driver.save_screenshot(os.path.join(artifacts, path.strip("/") + "-ficha.png"))
        print("ok: %s list -> card" % path)
    # The first vehicle has 45 expenses: 30 in the box; "Gerar" with 15 refills the grid.
    rows = driver.find_elements(By.CSS_SELECTOR, "#gridHistMovFrotas tr.histMovi")
    assert len(rows) == 30, "expense rows: %d" % len(rows)
    driver.find_element(By.CSS_SELECTOR, "input[name='nrMovimentos'][value='15']").click()
    driver.find_element(By.ID, "gerarDespesas").click()
    wait.until(lambda d: d.find_element(By.ID, "gridHistMovFrotas").get_attribute("data-linhas") == "15")
    assert len(driver.find_elements(By.CSS_SELECTOR, "#gridHistMovFrotas tr.histMovi")) == 15
    driver.save_screenshot(os.path.join(artifacts, "frotas-despesas.png"))
    print("ok: vehicle card -> Gerar -> 15 expenses")


def personnel_road(driver, wait, base, artifacts):
    """The entity, each department level, the posts of a division, its staff."""
    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/pessoal']").click()
    steps = ["Lotação - Empresa", "Lotação - Secretaria", "Lotação - Departamento", "Lotação - Divisão", "Cargo"]
    chosen = []
    titles = []
    for number, heading in enumerate(steps, 1):
        header = "//table[@id='tbTabela']//th[normalize-space(.)='%s']" % heading
        wait.until(EC.presence_of_element_located((By.XPATH, header)))
        titles.append(driver.title)
        driver.save_screenshot(os.path.join(artifacts, "pessoal-%d.png" % number))
        assert driver.find_elements(By.CSS_SELECTOR, "table#tbEmpenho"), "no pay-term notes under %s" % heading
        link = driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a")
        chosen.append(link.text.strip())
        link.click()
    wait.until(EC.presence_of_element_located((By.XPATH, "//table[@id='tbTabela']//th[normalize-space(.)='Matrícula']")))
    driver.save_screenshot(os.path.join(artifacts, "pessoal-servidores.png"))
    assert "visao=4" in driver.current_url and "cdcargo=" in driver.current_url, driver.current_url
    # The department levels share a "visao", not a title; the trail reads
    # under the personnel totals' heads.
    assert len(set(titles)) == len(titles), titles
    assert history_heads(driver) == ["Descrição", "Servidores", "Salário Base", "Vencimentos Totais", "Descontos",
                                     "Líquido"], history_heads(driver)
    staff = driver.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha']")
    assert len(staff) >= 2, "staff rows: %d" % len(staff)  # at least one person and the totals
    return chosen, len(staff) - 1


def creditors_road(driver, wait, base, artifacts):
    """The creditors view, 2014: the index's creditors page, a creditor with
    commitments of all three types, its tables (one per type, each paged on
    its own), then a budget commitment's page."""
    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href='/credores?visao=1']").click()
    creditors = legend_table(wait, "Credor: ")
    driver.save_screenshot(os.path.join(artifacts, "credores-1-lista.png"))
    creditor = creditors.find_element(By.XPATH, ".//tr[starts-with(@id, 'tbTabela_parLinha')]"
                                                "[td[contains(., 'Serra Azul')]]//td/a")
    creditor.click()
    wait.until(EC.url_contains("visao=2"))
    assert "forug=1503" in driver.current_url and "IdFornecedor=3" in driver.current_url, driver.current_url
    tables = wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "table[id^='tbTabela'][legenda='Nr. Empenho: ']"))
    kinds = [cells[0].text for t in tables if (cells := t.find_elements(By.CSS_SELECTOR, "th.Class_TDSilver"))]
    assert kinds[:2] == ["Empenho Orçamentário", "Restos a Pagar"], kinds
    driver.save_screenshot(os.path.join(artifacts, "credores-2-empenhos.png"))
    # The remains to pay page on their own: the budget table keeps its page.
    driver.find_element(By.XPATH, "//a[contains(@href, '&numpag2=2') and contains(., 'Próxima')]").click()
    wait.until(EC.url_contains("numpag2=2"))
    assert "numpag=1" in driver.current_url, driver.current_url
    second = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela2")))
    assert second.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela2_parLinha']"), "page 2 of the remains shows no rows"
    driver.save_screenshot(os.path.join(artifacts, "credores-3-restos-pagina-2.png"))
    first = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela1")))
    first.find_element(By.CSS_SELECTOR, "tr#tbTabela1_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=3"))
    assert "tipoempenho=1" in driver.current_url, driver.current_url
    header = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbEmpenho")))
    assert "Número Empenho:" in header.text and "Serra Azul" in header.text, header.text[:300]
    driver.save_screenshot(os.path.join(artifacts, "credores-4-empenho.png"))
    driver.back()
    second = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela2")))
    second.find_element(By.CSS_SELECTOR, "tr#tbTabela2_parLinha1 td a").click()
    wait.until(EC.url_contains("tipoempenho=2"))
    header = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbEmpenho")))
    assert "Restos a Pagar" in header.text and "Fonte de Recursos:" in header.text, header.text[:300]
    driver.save_screenshot(os.path.join(artifacts, "credores-5-restos.png"))
    # An extra-budgetary commitment of the pension institute.
    driver.get(base + "/credores?visao=1")
    creditors = legend_table(wait, "Credor: ")
    creditors.find_element(By.XPATH, ".//tr[starts-with(@id, 'tbTabela_parLinha')]"
                                     "[td[contains(., 'Instituto de Previd')]]//td/a").click()
    wait.until(EC.url_contains("visao=2"))
    table = wait.until(EC.presence_of_element_located(
        (By.XPATH, "//table[starts-with(@id, 'tbTabela')][.//th[normalize-space(.)='Despesa Extraorçamentária']]")))
    table.find_element(By.CSS_SELECTOR, "tr[id$='_parLinha1'] td a").click()
    wait.until(EC.url_contains("tipoempenho=3"))
    header = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbEmpenho")))
    assert "Conta:" in header.text and "Instituto de Previd" in header.text, header.text[:300]
    driver.save_screenshot(os.path.join(artifacts, "credores-6-extra.png"))
    print("ok: creditors -> Serra Azul -> %s -> a budget and a remains-to-pay commitment; an extra-budgetary one"
          % ", ".join(kinds))


def check_transfers(driver, wait, base, artifacts):
    driver.get(base + "/transferencias?visao=1")
    report_table(wait)
    links = row_links(driver)
    assert links, "no transfer rows"
    code = links[0].text.strip()
    driver.save_screenshot(os.path.join(artifacts, "14-transferencias.png"))
    links[0].click()
    wait.until(EC.url_contains("visao=2"))
    block = report_block(wait)
    assert "CNPJ: " in block.text and "Finalidade da Transferência" in block.text, block.text
    assert "forecurso=" + code in driver.current_url, driver.current_url
    tables = driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbTabela")
    assert len(tables) == 2, "movements and summary: %d tables" % len(tables)
    assert "Resumo da Transferência" in tables[1].text, tables[1].text
    driver.save_screenshot(os.path.join(artifacts, "15-transferencia.png"))


def tender_processes(driver, wait, base, artifacts):
    """The tender processes of 2021: the list, a page forward and back."""
    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/licitacoes']")
    filtered_list_to_page_2(driver, wait, base + "/licitacoes?visao=1&anovigencia=2021", 3, "anovigencia=2021",
                            os.path.join(artifacts, "licitacoes-1.png"))
    driver.save_screenshot(os.path.join(artifacts, "licitacoes-2.png"))
    turn_page(driver, wait, "anterior", 1)
    assert_position(driver, "Página 1 de 3")
    link = driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").get_attribute("href")
    assert "visao=2" in link and "anoproc=2021" in link and "nrproc=" in link, link
    # The bid history of lot 1, item 1 of 1/2021, at the address the bids
    # section links to; a lot and item without bids.
    driver.get(base + "/portal/index.asp?acao=1&item=2&visao=3&anoprocesso=2021&nritem=1&nrlote=1&nrprocesso=1"
               "&numpaghist=1")
    heading(wait, "Histórico de Lances")
    rows = driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbTabela tr[id^='tbTabela_parLinha']")
    assert len(rows) == 9, "bids: %d" % len(rows)
    assert "R$ " in rows[0].text and "Papelaria Central" in rows[0].text, rows[0].text
    assert "Totais" not in driver.page_source, "the bid history has no totals"
    assert_no_error(driver, "the bid history failed")
    driver.save_screenshot(os.path.join(artifacts, "licitacoes-lances.png"))
    driver.get(base + "/portal/index.asp?acao=1&item=2&visao=3&anoprocesso=2021&nritem=1&nrlote=1&nrprocesso=2"
               "&numpaghist=1")
    wait.until(EC.presence_of_element_located((By.ID, "relatorio")))
    assert "Sem Lances" in driver.find_element(By.ID, "relatorio").text, driver.find_element(By.ID, "relatorio").text
    print("ok: tender processes 2021, page 2 of 3 and back, a bid history")


def process_page(driver, wait, base, artifacts):
    """Process 8/2021 from the list: its page with the contracts and their
    events, then a listed contract's page through its link."""
    open_row_page(driver, wait, base + "/licitacoes?visao=1&anovigencia=2021&nrprocesso=8", "8/2021",
                  "Contratos do Processo")
    assert "nrproc=8" in driver.current_url and "anoproc=2021" in driver.current_url, driver.current_url
    assert_sections(driver, ["Despesas Orçamentárias", "Aditivos dos Contratos", "Reajustes dos Contratos",
                             "Rescisões dos Contratos", "Suspensões/Cancelamentos dos Contratos",
                             "Documentos do Processo"])
    assert_no_error(driver, "a section failed")
    marks = driver.find_elements(By.CSS_SELECTOR, "#relatorio span[title='Contratos adicionais: 21/2021']")
    assert marks, "no folded contract"
    assert driver.find_elements(By.XPATH, "//td[normalize-space(.)='Renata Lopes']"), "no amendment inspector"
    driver.save_screenshot(os.path.join(artifacts, "licitacao-processo.png"))
    link = driver.find_element(By.CSS_SELECTOR, "a[download][href$='/upload/licitacoes/edital_8_2021.pdf']")
    assert_pdf(link)
    # A rescinded contract's link opens its contract page.
    driver.find_element(By.XPATH, "//th[normalize-space(.)='Rescisões dos Contratos']/ancestor::table[1]"
                                  "//a[contains(@href, 'contrato=22')]").click()
    wait.until(EC.url_contains("contrato=22"))
    heading(wait, "Rescisão do Contrato")
    assert "Rescisão unilateral" in driver.page_source, "the contract page lacks its rescission"
    assert_no_error(driver, "a contract section failed")
    driver.save_screenshot(os.path.join(artifacts, "licitacao-contrato.png"))
    print("ok: process 8/2021 with its contracts, events and documents, and contract 22/2021")


def staff_list_pages(driver, wait, base, artifacts):
    """The active staff list: page 2 through the paging bar, and back."""
    driver.get(base + "/pessoal-servidores?visao=1")
    wait.until(EC.presence_of_element_located((By.ID, "txtPaginacao")))
    assert "Total por situação" in driver.find_element(By.ID, "relatorio").text
    first = driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1").text
    driver.save_screenshot(os.path.join(artifacts, "servidores-1.png"))
    follow_bar(driver, wait, "tbPageTop", "Próxima", 2)
    position = wait.until(EC.presence_of_element_located((By.ID, "txtPaginacao"))).get_attribute("textContent")
    assert position.startswith("Página 2 de "), position
    assert driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1").text != first, "page 2 repeats page 1"
    driver.save_screenshot(os.path.join(artifacts, "servidores-2.png"))
    follow_bar(driver, wait, "tbPageTop", "anterior", 1)
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "tr#tbTabela_parLinha1")))
    assert driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1").text == first, "page 1 differs on return"
    return position


def staff_card(driver, wait, base, artifacts):
    """A row of the active staff list opens the card of its bond, with the row's name."""
    driver.get(base + "/pessoal-servidores?visao=1")
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "tr#tbTabela_parLinha1")))
    name = driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td:nth-child(2)").text.strip()
    assert name, "the first staff row has no name"
    row_links(driver)[0].click()
    wait.until(EC.url_contains("visao=2"))
    card = report_block(wait)
    assert "Nome Completo:" in card.text and name in card.text, card.text[:400]
    assert "CPF:" in card.text and "***" in card.text, card.text[:400]
    driver.save_screenshot(os.path.join(artifacts, "servidor-ficha.png"))
    # The same card as a shared link opens it: a new session, no history.
    shared = driver.current_url
    driver.delete_all_cookies()
    driver.get(shared)
    card = report_block(wait)
    assert "Um Erro Ocorreu" not in card.text, card.text[:400]
    assert "Nome Completo:" in card.text and name in card.text, card.text[:400]
    driver.save_screenshot(os.path.join(artifacts, "servidor-ficha-link.png"))
    return name


def chosen_year_on_the_index(driver, wait, base, artifacts):
    """The year and months chosen in the index's form, before any button,
    go with its report links: the payables open on that period."""
    driver.get(base + "/")
    form = driver.find_element(By.ID, "filtro")
    Select(form.find_element(By.NAME, "ano")).select_by_visible_text("2013")
    for name, value in (("mesinicial", "3"), ("mesfinal", "5")):
        field = form.find_element(By.NAME, name)
        field.clear()
        field.send_keys(value)
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/empenhos-pagar']").click()
    wait.until(EC.url_contains("ano=2013"))
    assert "mesinicial=3" in driver.current_url and "mesfinal=5" in driver.current_url, driver.current_url
    filters = driver.find_element(By.ID, "filtros").text
    assert "01/03/2013 a 31/05/2013" in filters, filters
    driver.save_screenshot(os.path.join(artifacts, "ano-escolhido.png"))
    return filters


def payroll_road(driver, wait, base, artifacts):
    """The salary list of December 2015, its page 2, and a monthly payslip."""
    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/folha']").click()
    header = "//table[@id='tbTabela']//th[normalize-space(.)='Tipo da Folha']"
    wait.until(EC.presence_of_element_located((By.XPATH, header)))
    assert driver.find_elements(By.CSS_SELECTOR, "table#tbEmpenho"), "no pay-term notes under the salary list"
    first = driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1").text
    driver.save_screenshot(os.path.join(artifacts, "folha-1.png"))
    follow_bar(driver, wait, "tbPageTop", "Próxima", 2)
    wait.until(EC.presence_of_element_located((By.XPATH, header)))
    assert driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1").text != first, "page 2 repeats page 1"
    driver.save_screenshot(os.path.join(artifacts, "folha-2.png"))
    monthly = driver.find_element(By.XPATH, "//tr[starts-with(@id, 'tbTabela_parLinha')]"
                                            "[td[normalize-space(.)='Folha Mensal']]//td/a")
    name = monthly.find_element(By.XPATH, "../../td[3]").text.strip()
    monthly.click()
    wait.until(EC.url_contains("CdMatricula="))
    wait.until(EC.presence_of_element_located((By.XPATH, "//th[contains(., 'Informações do Colaborador')]")))
    assert "tpCalculo=9" in driver.current_url and "numpag" not in driver.current_url, driver.current_url
    page = driver.find_element(By.ID, "relatorio").text
    assert name in page, "the payslip lacks %r" % name
    assert "Folha Mensal" in page and "VENCIMENTO BASE" in page and "IMPORTANTE" in page, page[:400]
    assert "***" in page, "no masked CPF"
    driver.save_screenshot(os.path.join(artifacts, "folha-contracheque.png"))
    return name


def check_agreements(driver, wait, base, artifacts):
    driver.get(base + "/convenios?visao=1&ano=2014&mesinicial=1&mesfinal=12")
    table = report_table(wait)
    assert "Convênios Recebidos" in table.text, table.text[:200]
    assert len(row_links(driver)) == 50, "page 1 rows: %d" % len(row_links(driver))
    assert_position(driver, "Página 1 de 2")
    follow_bar(driver, wait, "tbPageBottom", "Próxima", 2)
    report_table(wait)
    assert "ano=2014" in driver.current_url, driver.current_url
    assert len(row_links(driver)) == 10, "page 2 rows: %d" % len(row_links(driver))
    driver.save_screenshot(os.path.join(artifacts, "16-convenios-pagina-2.png"))
    row_links(driver)[0].click()
    wait.until(EC.url_contains("NumConvenioInicial="))
    block = report_block(wait)
    assert "Detalhamento do Convênio" in block.text and "Órgão Concedente" in block.text, block.text
    assert block.find_elements(By.CSS_SELECTOR, "a[download]"), "no document link"
    driver.save_screenshot(os.path.join(artifacts, "17-convenio.png"))


def voluntary_transfers(driver, wait, base, artifacts):
    """Voluntary transfers received in 2014: the Union's source, its FUNDEB
    application code, the source's first nature level and the next one,
    every step in the trail."""
    clear_history(driver, base)
    driver.get(base + "/transferencias-voluntarias?visao=1&ano=2014")
    table = legend_table(wait, "")
    assert "Origem/Fonte de Recurso" in table.text, table.text[:200]
    assert "Nota Explicativa" in driver.page_source, "no note under the list"
    driver.save_screenshot(os.path.join(artifacts, "18-voluntarias.png"))
    click_row(wait, "União/")
    wait.until(EC.url_contains("visao=2"))
    assert "Origem=1" in driver.current_url and "fonterecurso=05" in driver.current_url, driver.current_url
    detail = legend_table(wait, "Detalhamento: ")
    assert "CONVÊNIO DE PAVIMENTAÇÃO" in detail.text, detail.text
    click_row(wait, "ENSINO - FUNDEB")
    wait.until(EC.url_contains("visao=3"))
    assert "NaturezaReceita=1" in driver.current_url, driver.current_url
    legend_table(wait, "SubCategoria Econômica ")
    click_row(wait, "TRANSFERÊNCIAS CORRENTES")
    wait.until(EC.url_contains("visao=4"))
    assert "nivel=3" in driver.current_url and "NaturezaReceita=17" in driver.current_url, driver.current_url
    assert "Origem=1" in driver.current_url, driver.current_url
    level = legend_table(wait, "Fonte ")
    assert "Transferências Intergovernamentais" in level.text, level.text
    trail = trail_rows(driver)
    assert len(trail) == 3, "voluntary trail rows: %d" % len(trail)
    assert "TRANSFERÊNCIAS CORRENTES" in trail[2].text, trail[2].text
    driver.save_screenshot(os.path.join(artifacts, "19-voluntarias-nivel.png"))
    print("ok: voluntary transfers -> Union -> FUNDEB -> level 2 -> level 3")


def contracts(driver, wait, base, artifacts):
    """The contract list from 2019, its second page."""
    driver.get(base + "/contratos?visao=1&anovigencia=2019")
    report_table(wait)
    assert_position(driver, "Página 1 de 2")
    folded = folded_contracts(driver)
    assert folded and folded[0] == "Contratos adicionais: 2/2019, 3/2019", folded
    assert driver.find_elements(By.XPATH, "//td[normalize-space(.)='Totais de Contratos por Página']"), "no totals"
    driver.save_screenshot(os.path.join(artifacts, "16-contratos.png"))
    turn_page(driver, wait, "Próxima", 2)
    assert_position(driver, "Página 2 de 2")
    assert "anovigencia=2019" in driver.current_url, driver.current_url
    assert driver.find_elements(By.XPATH, "//td[normalize-space(.)='Totais de Ordens de Execução de Serviço por Página']"), \
        "no service-order totals on page 2"
    driver.save_screenshot(os.path.join(artifacts, "17-contratos-2.png"))
    print("ok: contracts page 2 of 2")
    # From page 1 to the detail page of 1/2019 and its contract document.
    open_row_page(driver, wait, base + "/contratos?visao=1&anovigencia=2019", "Construtora Vale Verde",
                  "Documentos do Contrato")
    assert "contrato=1&" in driver.current_url and "anovigencia=2019" in driver.current_url, driver.current_url
    assert_sections(driver, ["Processo Licitatório (Objeto)", "Processo Licitatório (Itens)",
                             "Despesas Orçamentárias", "Aditivos do Contrato", "Reajustes do Contrato",
                             "Situação da Obra"])
    assert_no_error(driver, "a section failed")
    driver.save_screenshot(os.path.join(artifacts, "18-contrato.png"))
    link = driver.find_element(By.CSS_SELECTOR, "a[download][href$='/upload/licitacoes/contrato_1_2019.pdf']")
    assert_pdf(link)
    try:
        urllib.request.urlopen(base + "/portal/upload/licitacoes/..%2F..%2Flumetra.conf")
        raise AssertionError("a name left the upload folder")
    except urllib.error.HTTPError as e:
        assert e.code == 404, e.code
    print("ok: contract 1/2019 with its sections and document")


def suppliers_and_products(driver, wait, base, artifacts):
    """The supplier list of 2021 to its second page; the product list with its totals."""
    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/fornecedores']")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/produtos']")
    filtered_list_to_page_2(driver, wait, base + "/fornecedores?visao=1&anovigencia=2021", 3, "anovigencia=2021",
                            os.path.join(artifacts, "20-fornecedores.png"))
    driver.get(base + "/produtos?visao=1&anovigencia=0")
    report_table(wait)
    assert driver.find_elements(By.XPATH, "//td[normalize-space(.)='Totais']"), "no product totals"
    assert_no_error(driver, "a list failed")
    driver.save_screenshot(os.path.join(artifacts, "21-produtos.png"))
    print("ok: suppliers page 2 of 3, products with totals")
    # A supplier from the list to its page, a product from there to its page.
    open_row_page(driver, wait, base + "/fornecedores?visao=1&anovigencia=2021&fornecedor=Vale%20Verde",
                  "Construtora Vale Verde", "Itens do Contrato")
    assert "forn=201" in driver.current_url, driver.current_url
    assert_sections(driver, ["Aditivos dos Contratos", "Itens Autorizados"])
    assert folded_contracts(driver), "the supplier's contracts of one process did not fold"
    assert_no_error(driver, "a section failed")
    driver.save_screenshot(os.path.join(artifacts, "22-fornecedor.png"))
    driver.find_element(By.XPATH, "//a[normalize-space(.)='Cimento Portland CP II 50kg']").click()
    wait.until(EC.url_contains("produto=1001"))
    report_table(wait)
    folded = folded_contracts(driver)
    assert folded and folded[0] == "Contratos adicionais: 2/2019, 3/2019", folded
    assert_no_error(driver, "the product page failed")
    driver.save_screenshot(os.path.join(artifacts, "23-produto.png"))
    # The product list's row opens the same page.
    driver.get(base + "/produtos?visao=1&anovigencia=0")
    click_row(wait, "Cimento Portland CP II 50kg")
    wait.until(EC.url_contains("produto=1001"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio span[title^='Contratos adicionais: ']")))
    print("ok: supplier 201 with its sections, product 1001 from its page and from the list")


def payment_schedule(driver, wait, base, artifacts):
    """The payment-order schedule of the tax-revenue sources, page 1 to page 2."""
    driver.get(base + "/ordem-cronologica?visao=1&fonterecurso=receitas")
    report_table(wait)
    captions = [th.text for th in driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbTabela tr.Class_TituloRel th")]
    assert captions[0] == "Fonte de Recurso" and "Processo Licitatório" in captions, captions
    assert "Contrato" not in captions, captions
    driver.save_screenshot(os.path.join(artifacts, "19-ordem-cronologica.png"))
    turn_page(driver, wait, "Próxima", 2)
    assert "fonterecurso=receitas" in driver.current_url, driver.current_url
    sources = {td.text.split(" - ")[0] for td in driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbTabela tr td:first-child")}
    assert sources <= {"101.1101", "102.1102"}, sources
    assert driver.find_elements(By.XPATH, "//a[normalize-space(.)='Página anterior' or contains(., 'anterior')]"), \
        "no previous-page link on page 2"
    assert_no_error(driver, "the schedule failed")
    print("ok: payment-order schedule page 2")


def click_first_row(wait):
    """Clicks the link of the first body row that has one."""
    wait.until(EC.element_to_be_clickable((By.XPATH, "(//table[@id='tbTabela']//tr[starts-with(@id, "
                                                     "'tbTabela_parLinha')]//td/a)[1]"))).click()


def daily_and_payables(driver, wait, base, artifacts):
    """A daily movement row to its commitment page; a payable supplier line to its detail."""
    driver.get(base + "/despesa-diaria?visao=1&unidadegestora=1")
    report_table(wait)
    assert driver.find_elements(By.XPATH, "//td[normalize-space(.)='Total do dia']"), "no day totals"
    driver.save_screenshot(os.path.join(artifacts, "20-despesa-diaria.png"))
    click_first_row(wait)
    wait.until(EC.url_contains("visao=2"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table")))
    assert "dtRegSelec=" in driver.current_url, driver.current_url
    assert_no_error(driver, "the commitment page failed")
    assert driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbEmpenho"), "no commitment page"
    print("ok: daily movement row -> its commitment page")
    driver.get(base + "/compras-diretas?visao=1")
    heading(wait, "Justificativa")
    print("ok: direct purchases")
    driver.get(base + "/empenhos-pagar?visao=1")
    report_table(wait)
    assert driver.find_elements(By.XPATH, "//td[normalize-space(.)='Total geral']"), "no grand total"
    driver.save_screenshot(os.path.join(artifacts, "21-empenhos-pagar.png"))
    click_first_row(wait)
    wait.until(EC.url_contains("visao=2"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table#tbHistorico")))
    assert_no_error(driver, "the detail failed")
    rows = driver.find_elements(By.CSS_SELECTOR, "#relatorio table#tbTabela tr[id^='tbTabela_parLinha']")
    assert rows, "the detail lists no commitment"
    print("ok: payables -> supplier detail with %d commitments" % len(rows))


def careers(driver, wait, base, artifacts):
    """The career plan of late 2015 to the staff of its first band; the competitions to their documents."""
    driver.get(base + "/plano-cargos?visao=1&ano=2015&mesinicial=10&mesfinal=12")
    table = report_table(wait)
    assert "Plano de Cargos e Salários" in table.text, table.text[:200]
    driver.save_screenshot(os.path.join(artifacts, "30-plano-cargos.png"))
    row = driver.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1")
    cells = row.find_elements(By.TAG_NAME, "td")
    post, count = cells[2].text.strip(), int(cells[7].text.strip())
    row.find_element(By.CSS_SELECTOR, "td a").click()
    wait.until(EC.url_contains("visao=2"))
    staff = report_table(wait)
    assert "Detalhamento do Plano de Cargos e Salários" in staff.text, staff.text[:200]
    assert history_heads(driver)[:3] == ["Competência", "Código", "Descrição do Cargo"], history_heads(driver)
    people = driver.find_elements(By.CSS_SELECTOR, "#relatorio tr[id^='tbTabela_parLinha']")
    assert 0 < len(people) <= count, "%d staff for a head count of %d" % (len(people), count)
    assert re.match(r"^\*\*\*\d{3}\.\d{3}-\*\*$", people[0].find_elements(By.TAG_NAME, "td")[2].text.strip())
    driver.save_screenshot(os.path.join(artifacts, "31-plano-detalhado.png"))
    print("ok: plan %s -> %d staff" % (post, len(people)))
    driver.get(base + "/concursos?visao=1&dtini=20130101&tipoconcurso=0")
    report_table(wait)
    assert "Concursos Públicos em Andamento" in driver.find_element(By.ID, "relatorio").text
    driver.save_screenshot(os.path.join(artifacts, "32-concursos.png"))
    click_row(wait, "1/2013")
    wait.until(EC.url_contains("idAnexoConcurso="))
    report_table(wait)
    link = driver.find_element(By.CSS_SELECTOR, "a[download][href$='/upload/AdmPessoal/Concursos/edital_1_2013.pdf']")
    driver.save_screenshot(os.path.join(artifacts, "33-concurso-documentos.png"))
    assert_pdf(link)
    print("ok: competitions -> documents of 1/2013")


def main():
    base, artifacts = sys.argv[1].rstrip("/"), sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="lumetra-chromium-") as profile:
        driver = browser(profile)
        try:
            wait = WebDriverWait(driver, 30)
            driver.get(base + "/")
            driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/despesa-programa']").click()
            table = legend_table(wait, "Programa: ")
            driver.save_screenshot(os.path.join(artifacts, "1-programas.png"))
            link = table.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a")
            programme = link.text.strip()
            assert programme, "the first programme row has no text"
            link.click()
            wait.until(EC.url_contains("visao=2"))
            actions = legend_table(wait, "Ação: ")
            driver.save_screenshot(os.path.join(artifacts, "2-acoes.png"))
            assert "programa=" in driver.current_url, driver.current_url
            rows = actions.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha']")
            assert rows, "the action level shows no rows"
            history = driver.find_element(By.ID, "historico").text
            assert programme in history, "history %r lacks %r" % (history, programme)
            # One level further, then back through the history's first row.
            action = rows[0].find_element(By.CSS_SELECTOR, "td a")
            action_text = action.text.strip()
            action.click()
            wait.until(EC.url_contains("visao=3"))
            legend_table(wait, "Nat. da Despesa: ")
            trail = trail_rows(driver)
            assert len(trail) == 2, "history rows: %d" % len(trail)
            assert action_text in trail[1].text, trail[1].text
            driver.save_screenshot(os.path.join(artifacts, "3-naturezas.png"))
            trail[0].find_element(By.CSS_SELECTOR, "td a").click()
            wait.until(EC.url_contains("visao=1"))
            legend_table(wait, "Programa: ")
            assert not trail_rows(driver), "going back to the first level leaves no history"
            check_update_bar_and_downloads(driver, wait, programme, artifacts)
            check_trail_after_back(driver, wait, base)
            other_views(driver, wait, base, artifacts)
            check_open_data(driver, wait, base, artifacts)
            check_tax_road(driver, wait, base, artifacts)
            check_assessed_by_nature(driver, wait, base, artifacts)
            check_transfers(driver, wait, base, artifacts)
            check_agreements(driver, wait, base, artifacts)
            voluntary_transfers(driver, wait, base, artifacts)
            print("ok: %s -> %d actions -> %s, and back" % (programme, len(rows), action_text))
            commitments(driver, wait, base, artifacts)
            creditors_road(driver, wait, base, artifacts)
            revenue_road(driver, wait, base, artifacts)
            deepest_levels(driver, wait, base, artifacts)
            daily_revenue(driver, wait, base, artifacts)
            logistics_road(driver, wait, base, artifacts)
            tender_processes(driver, wait, base, artifacts)
            process_page(driver, wait, base, artifacts)


            chosen, staff = personnel_road(driver, wait, base, artifacts)
            print("ok: %s -> %d staff" % (" -> ".join(chosen), staff))
            print("ok: staff list %s and back" % staff_list_pages(driver, wait, base, artifacts))
            print("ok: the staff card of %s, clicked and shared" % staff_card(driver, wait, base, artifacts))
            print("ok: the index's choice reaches the report: %s" % chosen_year_on_the_index(driver, wait, base,
                                                                                             artifacts))
            contracts(driver, wait, base, artifacts)
            payment_schedule(driver, wait, base, artifacts)
            print("ok: salary list, page 2, payslip of %s" % payroll_road(driver, wait, base, artifacts))
            publications_and_users(driver, wait, base, artifacts)
            structure_and_search(driver, wait, base, artifacts)
            daily_and_payables(driver, wait, base, artifacts)
            suppliers_and_products(driver, wait, base, artifacts)
            careers(driver, wait, base, artifacts)
            phone_print_and_months(driver, wait, base, artifacts)
            frames_of_every_report(driver, wait, base)
            tender_list_print(driver, wait, base, artifacts)
        except Exception:
            driver.save_screenshot(os.path.join(artifacts, "failure.png"))
            with open(os.path.join(artifacts, "failure.html"), "w", encoding="utf-8") as f:
                f.write(driver.page_source)
            raise
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
