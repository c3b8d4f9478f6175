#!/usr/bin/env python3
"""The web console in a real browser against the real program.

    console_test.py TARVIX TARVIXCTL DEMO_FOLDER
"""
import base64
import http.client
import json
import os
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from program import Program, browser

TARVIX, TARVIXCTL, DEMO = sys.argv[1:4]
COUNTER = ".\\counter.vbs"
LOGGER = ".\\logger.vbs"


def request(program, method, path, headers=None, body=None):
    connection = http.client.HTTPConnection("127.0.0.1", program.port, timeout=30)
    connection.request(method, path, body=body, headers=headers or {})
    answer = connection.getresponse()
    # A WebSocket that was let in stays open: its answer has no body.
    data = b"" if answer.status == 101 else answer.read()
    connection.close()
    return answer.status, dict((k.lower(), v) for k, v in answer.getheaders()), data


def sign_in(program):
    status, headers, _ = request(program, "GET", "/?token=" + program.token)
    assert status == 303, status
    return headers["set-cookie"].split(";")[0]


class WebConsoleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = Program(TARVIX, TARVIXCTL, DEMO)
        cls.driver = browser(cls.program.folder)
        cls.wait = WebDriverWait(cls.driver, 30)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.program.stop()

    # ---- what the browser does -------------------------------------------

    def row(self, file):
        return self.driver.find_element(By.CSS_SELECTOR, '#scripts-table tr[data-file="%s"]' % file.replace("\\", "\\\\"))

    def state_of(self, file):
        return self.row(file).find_element(By.CSS_SELECTOR, "td.state").get_attribute("data-state")

    def run_script(self, file, action):
        self.row(file).find_element(By.CSS_SELECTOR, 'button[data-action="%s"]' % action).click()

    def tab(self, page):
        self.driver.find_element(By.CSS_SELECTOR, '#tabs button[data-page="%s"]' % page).click()

    def slot_value(self, slot):
        cells = self.driver.find_elements(By.CSS_SELECTOR, '#vars-table tr[data-slot="%d"] td.value' % slot)
        return cells[0].text if cells else ""

    def sheet_cell(self, row, column):
        cells = self.driver.find_elements(By.CSS_SELECTOR, '#sheet-table tr[data-row="%d"] td[data-column="%d"]' % (row, column))
        return cells[0].text if cells else None

    def test_a_user_signs_in_and_drives_the_scripts(self):
        driver, wait = self.driver, self.wait
        driver.get(self.program.address)
        # The token leaves the address bar; the page lists the demo's scripts.
        wait.until(lambda d: d.current_url.rstrip("/") == self.program.origin)
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#scripts-table tbody tr")) == 4)
        self.assertEqual(self.state_of(COUNTER), "0")
        self.assertEqual(driver.find_element(By.ID, "connection").get_attribute("class"), "connection on")

        self.run_script(COUNTER, "start")
        wait.until(lambda d: self.state_of(COUNTER) == "1")

        self.tab("log")
        wait.until(lambda d: any("counter.vbs" in item.text for item in d.find_elements(By.CSS_SELECTOR, "#log-lines li")))

        # The counter counts on from the value the page writes.
        self.tab("vars")
        driver.find_element(By.ID, "vars-from").clear()
        driver.find_element(By.ID, "vars-from").send_keys("1")
        driver.find_element(By.ID, "vars-to").clear()
        driver.find_element(By.ID, "vars-to").send_keys("5")
        driver.find_element(By.ID, "vars-show").click()
        wait.until(lambda d: self.slot_value(1) not in ("", "0"))
        driver.find_element(By.ID, "vars-edit-slot").send_keys("1")
        driver.find_element(By.CSS_SELECTOR, '#vars-edit-type option[value="3"]').click()
        driver.find_element(By.ID, "vars-edit-text").clear()
        driver.find_element(By.ID, "vars-edit-text").send_keys("100000")
        driver.find_element(By.ID, "vars-set").click()
        wait.until(lambda d: self.slot_value(1).isdigit() and int(self.slot_value(1)) > 100000)

        # A value the type cannot hold is refused with the Vars editor's message.
        driver.find_element(By.ID, "vars-edit-text").clear()
        driver.find_element(By.ID, "vars-edit-text").send_keys("many")
        driver.find_element(By.ID, "vars-set").click()
        wait.until(lambda d: d.find_element(By.ID, "message").get_attribute("class") == "error")
        self.assertIn("many", driver.find_element(By.ID, "message").text)

        # The logger fills the data sheet once a second.
        self.tab("scripts")
        self.run_script(LOGGER, "start")
        wait.until(lambda d: self.state_of(LOGGER) == "1")
        self.tab("sheet")
        wait.until(lambda d: self.sheet_cell(2, 2) not in (None, ""))
        first = self.sheet_cell(2, 2)
        wait.until(lambda d: self.sheet_cell(2, 2) != first or self.sheet_cell(3, 2) not in (None, "", first))

        self.tab("scripts")
        self.run_script(LOGGER, "stop")
        self.run_script(COUNTER, "stop")
        wait.until(lambda d: self.state_of(COUNTER) == "0" and self.state_of(LOGGER) == "0")

        self.tab("tasks")
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#tasks-table tbody tr")) == 1)

    # ---- what the console refuses ----------------------------------------

    def test_requests_without_token_origin_or_anti_forgery_token_are_refused(self):
        program = self.program
        self.assertEqual(request(program, "GET", "/")[0], 401)
        self.assertEqual(request(program, "GET", "/api/scripts")[0], 401)
        self.assertEqual(request(program, "GET", "/?token=" + "0" * 32)[0], 401)
        cookie = sign_in(program)
        self.assertEqual(request(program, "GET", "/api/scripts", {"Cookie": cookie})[0], 200)

        json_body = {"Cookie": cookie, "Content-Type": "application/json"}
        self.assertEqual(request(program, "POST", "/api/run/start", json_body, "{}")[0], 403)
        status, _, body = request(program, "GET", "/api/session", {"Cookie": cookie})
        csrf = json.loads(body)["csrf"]
        wrong_origin = dict(json_body, **{"X-Tarvix-Csrf": csrf, "Origin": "http://evil.example"})
        self.assertEqual(request(program, "POST", "/api/scheduler", wrong_origin, '{"on":false}')[0], 403)
        good = dict(json_body, **{"X-Tarvix-Csrf": csrf})
        self.assertEqual(request(program, "POST", "/api/scheduler", good, '{"on":false}')[0], 200)

        upgrade = {"Cookie": cookie, "Upgrade": "websocket", "Connection": "Upgrade", "Sec-WebSocket-Version": "13",
                   "Sec-WebSocket-Key": base64.b64encode(os.urandom(16)).decode()}
        self.assertEqual(request(program, "GET", "/live", dict(upgrade, Origin="http://evil.example"))[0], 403)
        self.assertEqual(request(program, "GET", "/live", dict(upgrade, Origin=program.origin))[0], 101)

    def test_malformed_and_oversized_requests_leave_the_program_answering(self):
        program = self.program
        for raw, status in ((b"\x00\x01\x02garbage\r\n\r\n", b"400"), (b"GET / HTTP/9.9\r\n\r\n", b"505"),
                            (b"POST /api/run/start HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", b"413"),
                            (b"GET /" + b"a" * 20000 + b" HTTP/1.1\r\n\r\n", b"431")):
            connection = http.client.HTTPConnection("127.0.0.1", program.port, timeout=30)
            connection.connect()
            connection.sock.sendall(raw)
            self.assertTrue(connection.sock.recv(64).startswith(b"HTTP/1.1 " + status), raw[:40])
            connection.close()
        cookie = sign_in(program)
        self.assertEqual(request(program, "GET", "/api/scripts", {"Cookie": cookie})[0], 200)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
