"""The page as a citizen's device shows it, in the browser test: a report on
a 390 px phone scrolls inside its box and leaves the page its width; a print
leaves out the buttons, the search and the menus; the index's month fields
refuse what is no month of 1 to 12, or an end before the start, with a
word; the retired staff's salary box opens on hover only. Called by
browser_test.py with its driver.
"""
import os

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC


def page_width(driver):
    return driver.execute_script("return document.documentElement.scrollWidth")


def phone_print_and_months(driver, wait, base, artifacts):
    driver.set_window_size(390, 844)
    try:
        driver.get(base + "/licitacoes?visao=1")
        wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio table")))
        inner = driver.execute_script("return window.innerWidth")
        assert page_width(driver) <= inner + 1, "a %d px page on a %d px phone" % (page_width(driver), inner)
        box = driver.find_element(By.ID, "relatorio")
        assert driver.execute_script("return arguments[0].scrollWidth > arguments[0].clientWidth", box), \
            "the wide list does not scroll inside its box"
        driver.save_screenshot(os.path.join(artifacts, "40-celular.png"))
    finally:
        driver.set_window_size(1400, 1000)

    driver.get(base + "/despesa-programa?visao=1")
    wait.until(EC.presence_of_element_located((By.ID, "btImprimir")))
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    try:
        for selector in ("#btImprimir", "#btExportarXLS", "#pesquisa"):
            assert not driver.find_element(By.CSS_SELECTOR, selector).is_displayed(), "%s is printed" % selector
        assert driver.find_element(By.CSS_SELECTOR, "#relatorio table").is_displayed(), "the report is not printed"
    finally:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

    driver.get(base + "/")
    form = driver.find_element(By.ID, "filtro")
    for first, last, word in (("abc", "12", "inicial"), ("1", "13", "final"), ("5", "2", "anterior")):
        for name, value in (("mesinicial", first), ("mesfinal", last)):
            field = form.find_element(By.NAME, name)
            field.clear()
            field.send_keys(value)
        form.find_element(By.CSS_SELECTOR, "button[type='submit']").click()
        notice = driver.find_element(By.ID, "avisoMeses").text
        assert word in notice, "months %s to %s: %r" % (first, last, notice)
        assert driver.current_url.rstrip("/") == base, "months %s to %s went on: %s" % (first, last, driver.current_url)

    driver.get(base + "/pessoal-inativos?visao=1")
    tip = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "#relatorio a.tooltip")))
    salary = tip.find_element(By.TAG_NAME, "span")
    assert not salary.is_displayed(), "the salary box is open before a hover"
    ActionChains(driver).move_to_element(tip).perform()
    wait.until(lambda d: salary.is_displayed())
    print("ok: a phone's page, a print without controls, the months checked, the salary box on hover")
