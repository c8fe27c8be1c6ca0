"""The expense views' road in the browser test: the sphere view from the
index to its natures and on to their creditors; the institutional view from
the organs to the units, whose department level, empty in the demo, skips
to the natures; and below the programme natures a creditor's commitments,
the view's filters carried along. Called by browser_test.py with its driver.
"""
import os

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC


def other_views(driver, wait, base, artifacts):
    """The sphere view from the index to its natures; the institutional view
    from the organs to the units, whose department level, empty in the demo,
    skips to the natures with "visao" shifted on to the creditors (5)."""
    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/despesa-esfera']").click()
    spheres = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Esfera: ']")))
    sphere = spheres.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a")
    sphere_text = sphere.text.strip()
    sphere.click()
    wait.until(EC.url_contains("visao=2"))
    wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Nat. da Despesa: ']")))
    assert "esfera=" in driver.current_url, driver.current_url
    assert sphere_text in driver.find_element(By.ID, "historico").text, "the trail lacks %r" % sphere_text
    driver.save_screenshot(os.path.join(artifacts, "21-esfera-naturezas.png"))
    # Below the natures, the sphere's creditors.
    natures = legend_table(wait, "Nat. da Despesa: ")
    natures.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=3"))
    creditors = legend_table(wait, "Credor: ")
    assert creditors.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha']"), "the sphere shows no creditors"
    assert "esfera=" in driver.current_url and "categoria=" in driver.current_url, driver.current_url
    driver.save_screenshot(os.path.join(artifacts, "23-esfera-credores.png"))

    driver.get(base + "/")
    driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/despesa-institucional']").click()
    organs = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Órgão: ']")))
    organs.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=2"))
    units = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Unidade: ']")))
    units.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=3"))
    natures = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Nat. da Despesa: ']")))
    driver.save_screenshot(os.path.join(artifacts, "22-institucional-naturezas.png"))
    cell = natures.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").get_attribute("href")
    assert "visao=5" in cell and "depto=-1" in cell, cell
    print("ok: sphere %s -> natures -> creditors; organ -> unit -> natures past the departments" % sphere_text)
    programme_creditors(driver, wait, base, artifacts)


def legend_table(wait, legend):
    return wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='%s']" % legend)))


def programme_creditors(driver, wait, base, artifacts):
    """Below the programme natures: a nature's creditors, and a creditor's
    commitments, the view's filters carried along."""
    driver.get(base + "/despesa-programa?visao=3&ano=2014&mesinicial=1&mesfinal=12&unidadegestora=-1"
               "&programa=12&projeto=2010&dest=2")
    natures = legend_table(wait, "Nat. da Despesa: ")
    natures.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=4"))
    creditors = legend_table(wait, "Credor: ")
    creditor = creditors.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a")
    name = creditor.text.strip()
    creditor.click()
    wait.until(EC.url_contains("visao=5"))
    commitments = legend_table(wait, "Nr. Empenho: ")
    assert "forug=" in driver.current_url and "programa=12" in driver.current_url, driver.current_url
    assert commitments.find_elements(By.CSS_SELECTOR, "tr[id^='tbTabela_parLinha']"), "no commitments of %r" % name
    driver.save_screenshot(os.path.join(artifacts, "24-programa-empenhos.png"))
    print("ok: programme nature -> creditor %s -> commitments" % name)
