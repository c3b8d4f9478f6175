#!/usr/bin/env python3
"""Takes the web console's pictures for the documentation: every page in
English and Japanese, desktop-sized and phone-sized, with the demo running.

    screenshots.py TARVIX TARVIXCTL DEMO_FOLDER OUT_FOLDER
"""
import os
import sys
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from program import Program, browser

PAGES = ("scripts", "log", "vars", "sheet", "tasks")
SIZES = {"": (1280, 800), "-phone": (390, 844)}
LANGUAGES = {"": "en_US.UTF-8", "-ja": "ja_JP.UTF-8"}


def start_demo(driver):
    for file in (".\\\\counter.vbs", ".\\\\tank.vbs", ".\\\\logger.vbs"):
        driver.find_element(By.CSS_SELECTOR, '#scripts-table tr[data-file="%s"] button[data-action="start"]' % file).click()
    time.sleep(3)


def main():
    tarvix, tarvixctl, demo, out = sys.argv[1:5]
    for language_suffix, language in LANGUAGES.items():
        program = Program(tarvix, tarvixctl, demo, language)
        try:
            for size_suffix, (width, height) in SIZES.items():
                driver = browser(program.folder, width, height, phone=bool(size_suffix))
                try:
                    driver.get(program.address)
                    WebDriverWait(driver, 30).until(
                        lambda d: len(d.find_elements(By.CSS_SELECTOR, "#scripts-table tbody tr")) == 4)
                    if not size_suffix:
                        start_demo(driver)
                    for page in PAGES:
                        driver.find_element(By.CSS_SELECTOR, '#tabs button[data-page="%s"]' % page).click()
                        time.sleep(1.5)
                        name = "web-%s%s%s.png" % (page, language_suffix, size_suffix)
                        driver.save_screenshot(os.path.join(out, name))
                finally:
                    driver.quit()
        finally:
            program.stop()


if __name__ == "__main__":
    main()
