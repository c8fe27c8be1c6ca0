"""The portal-content road in the browser test: the publications page by
theme with a quick view, the functions menu from the index, and a portal
user's sign-in to the restricted page (and a wrong password).
Called by browser_test.py with its driver.
"""
import os

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import Select


def publications_and_users(driver, wait, base, artifacts):
    driver.get(base + "/")
    menu = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#menuFuncoes a.funcao")))
    labels = [a.text for a in driver.find_elements(By.CSS_SELECTOR, "#menuFuncoes a.funcao")]
    assert labels[0] == "Todas as Funções" and "Educação" in labels, labels
    assert "funcao=12" in driver.find_elements(By.CSS_SELECTOR, "#menuFuncoes a.funcao")[1].get_attribute("href")
    assert menu.is_displayed()

    driver.find_element(By.ID, "publicacoes").click()
    form = wait.until(EC.presence_of_element_located((By.ID, "publicacoes")))
    Select(form.find_element(By.NAME, "tema")).select_by_visible_text("PRESTAÇÃO DE CONTAS")
    form.find_element(By.CSS_SELECTOR, "button[type='submit']").click()
    wait.until(EC.url_contains("tema=5"))
    report = wait.until(EC.presence_of_element_located((By.ID, "geraPublicacoes")))
    assert "Tema: Prestação de Contas" in report.text, report.text[:300]
    assert "Balanço Geral 2014" in report.text
    assert "Legislação" not in report.text
    links = report.find_elements(By.CSS_SELECTOR, "a.but")
    assert links and "/varelolm/upload/Financeira/" in links[0].get_attribute("href"), links
    driver.find_element(By.XPATH, "//p[@id='rapidas']/button[1]").click()
    wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, "#rapida li"))
    quick = [li.text for li in driver.find_elements(By.CSS_SELECTOR, "#rapida li")]
    assert any("Lei Orgânica" in q for q in quick), quick
    driver.save_screenshot(os.path.join(artifacts, "40-publicacoes.png"))

    driver.get(base + "/restrito")
    assert driver.find_elements(By.ID, "negado"), "the restricted page opened without a sign-in"
    driver.get(base + "/entrar")
    form = wait.until(EC.presence_of_element_located((By.ID, "entrar")))
    form.find_element(By.NAME, "usuario").send_keys("gestor")
    form.find_element(By.NAME, "senha").send_keys("errada")
    form.find_element(By.CSS_SELECTOR, "button[type='submit']").click()
    message = wait.until(EC.presence_of_element_located((By.ID, "mensagem")))
    assert "inválidos" in message.text, message.text
    form = driver.find_element(By.ID, "entrar")
    form.find_element(By.NAME, "usuario").send_keys("gestor")
    form.find_element(By.NAME, "senha").send_keys("transparencia2015")
    form.find_element(By.CSS_SELECTOR, "button[type='submit']").click()
    welcome = wait.until(EC.presence_of_element_located((By.ID, "bemvindo")))
    assert "gestor" in welcome.text, welcome.text
    driver.save_screenshot(os.path.join(artifacts, "41-restrito.png"))
    driver.delete_all_cookies()
    print("ok: publications of a theme with a quick view; functions menu; sign-in, restricted page, wrong password")


def structure_and_search(driver, wait, base, artifacts):
    """The organisation structure drawn as a tree; an accent-free search that
    finds a menu entry with accents and follows it; the questions page."""
    driver.get(base + "/")
    driver.find_element(By.ID, "estrutura-link").click()
    tree = wait.until(EC.presence_of_element_located((By.ID, "estrutura")))
    roots = tree.find_elements(By.XPATH, "./li")
    assert len(roots) >= 2, [r.text[:40] for r in roots]
    assert "Prefeitura Municipal de Vale Verde" in roots[0].text, roots[0].text[:80]
    nested = roots[0].find_elements(By.CSS_SELECTOR, "ul li.entidade")
    assert any("Secretaria Municipal de Saúde" in n.text for n in nested), "the secretariats are not under the municipality"
    driver.save_screenshot(os.path.join(artifacts, "42-estrutura.png"))

    box = driver.find_element(By.CSS_SELECTOR, "form#pesquisa input[name='q']")
    box.send_keys("licitacoes")
    box.submit()
    link = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#menu a.menu")))
    assert link.text == "Licitações", link.text
    link.click()
    wait.until(EC.url_contains("/licitacoes"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela")))
    assert driver.find_elements(By.CSS_SELECTOR, "#favoritos a"), "the page frame shows no favourites"

    driver.get(base + "/perguntas")
    faq = wait.until(EC.presence_of_element_located((By.ID, "perguntas")))
    assert "Portal da Transparência" in faq.text, faq.text[:200]
    print("ok: structure tree; 'licitacoes' found 'Licitações' and opened it; questions")
