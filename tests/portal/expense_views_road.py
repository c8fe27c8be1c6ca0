"""The expense views' road in the browser test: the sphere view from the
index to its natures and on to their creditors; the institutional view from
the organs to the units, whose department level, empty in the demo, skips
to the natures; below the programme natures a creditor's commitments,
the view's filters carried along; and the action view of 2013 down to its
creditors, the year and the trail kept at every level. Called by
browser_test.py with its driver.
"""
import os
import re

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
    action_view_of_2013(driver, wait, base, artifacts)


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


def amounts(element):
    return re.findall(r"R\$ -?[\d.]+,\d\d", element.text)


def trail_length(driver):
    return len(driver.find_elements(By.CSS_SELECTOR, "#historico tr[id^='tbHistorico_parLinha']"))


def action_view_of_2013(driver, wait, base, artifacts):
    """The action view of 2013: a destination, then an action whose level-2
    row link writes no year; its natures are still 2013's (their totals are
    the action's row), under a trail of a row per level, and so are its
    creditors one level further."""
    driver.get(base + "/")
    driver.execute_script("LimparHistorico();")
    driver.get(base + "/despesa-acao?visao=1&ano=2013&mesinicial=1&mesfinal=12&unidadegestora=-1")
    destinations = legend_table(wait, "Destino: ")
    destinations.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=2"))
    actions = legend_table(wait, "Projeto: ")
    assert trail_length(driver) == 1, "level 2: %d trail rows" % trail_length(driver)
    row = actions.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1")
    figures = amounts(row)
    assert figures, "the action's row shows no amounts: %r" % row.text
    row.find_element(By.CSS_SELECTOR, "td a").click()
    wait.until(EC.url_contains("visao=3"))
    natures = legend_table(wait, "Nat. da Despesa: ")
    assert "ano=2013" in driver.current_url, driver.current_url
    assert "Exercício: 2013" in driver.find_element(By.ID, "filtros").text, driver.find_element(By.ID, "filtros").text
    totals = natures.find_element(By.XPATH, ".//tr[td[normalize-space(.)='Totais']]")
    assert amounts(totals) == figures, "2013's action %r, its natures total %r" % (figures, amounts(totals))
    assert trail_length(driver) == 2, "level 3: %d trail rows" % trail_length(driver)
    driver.save_screenshot(os.path.join(artifacts, "25-acao-2013-naturezas.png"))
    natures.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a").click()
    wait.until(EC.url_contains("visao=4"))
    legend_table(wait, "Credor: ")
    assert "ano=2013" in driver.current_url, driver.current_url
    assert trail_length(driver) == 3, "level 4: %d trail rows" % trail_length(driver)
    print("ok: action view 2013 -> action -> natures totalling %s -> creditors, three trail rows" % figures[0])
