"""The drill-down in a real browser: headless Chromium opens the programme
page of the portal stand-in over the demo warehouse, clicks the first row's
link, and must land on the action level with the chosen programme in the
navigation history; one level further, the history's first row leads back to
the programmes. A screenshot of each page is kept as a test artifact.

usage: browser_test.py PORTAL_URL ARTIFACT_DIR
"""
import os
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import WebDriverWait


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


def main():
    base, artifacts = sys.argv[1].rstrip("/"), sys.argv[2]
    os.makedirs(artifacts, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="lumetra-chromium-") as profile:
        driver = browser(profile)
        try:
            wait = WebDriverWait(driver, 30)
            driver.get(base + "/")
            driver.find_element(By.CSS_SELECTOR, "#relatorios a[href^='/despesa-programa']").click()
            table = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Programa: ']")))
            driver.save_screenshot(os.path.join(artifacts, "1-programas.png"))
            link = table.find_element(By.CSS_SELECTOR, "tr#tbTabela_parLinha1 td a")
            programme = link.text.strip()
            assert programme, "the first programme row has no text"
            link.click()
            wait.until(EC.url_contains("visao=2"))
            actions = wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Ação: ']")))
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
            wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Nat. da Despesa: ']")))
            trail = driver.find_elements(By.CSS_SELECTOR, "#historico tr[id^='tbHistorico_parLinha']")
            assert len(trail) == 2, "history rows: %d" % len(trail)
            assert action_text in trail[1].text, trail[1].text
            driver.save_screenshot(os.path.join(artifacts, "3-naturezas.png"))
            trail[0].find_element(By.CSS_SELECTOR, "td a").click()
            wait.until(EC.url_contains("visao=1"))
            wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, "table#tbTabela[legenda='Programa: ']")))
            assert not driver.find_elements(By.CSS_SELECTOR, "#historico tr[id^='tbHistorico_parLinha']"), \
                "going back to the first level leaves no history"
            print("ok: %s -> %d actions -> %s, and back" % (programme, len(rows), action_text))
        except Exception:
            driver.save_screenshot(os.path.join(artifacts, "failure.png"))
            with open(os.path.join(artifacts, "failure.html"), "w", encoding="utf-8") as f:
                f.write(driver.page_source)
            raise
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
