"""Starts the real Tarvix offscreen with a copy of the demo project and its
web console on a free port, in folders of its own, and drives Debian's
chromium against it through chromium-driver."""
import os
import shutil
import socket
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Program:
    """tarvix --web-port PORT demo.ixp, and tarvixctl beside it."""

    def __init__(self, tarvix, tarvixctl, demo, language="en_US.UTF-8"):
        self.folder = tempfile.mkdtemp(prefix="tarvix-web-")
        self.tarvixctl = tarvixctl
        project = os.path.join(self.folder, "project")
        shutil.copytree(demo, project)
        self.env = dict(os.environ)
        for name in ("home", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.folder, name), mode=0o700)
        self.env.update(
            HOME=os.path.join(self.folder, "home"),
            XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
            XDG_DATA_HOME=os.path.join(self.folder, "data"),
            XDG_CACHE_HOME=os.path.join(self.folder, "cache"),
            XDG_RUNTIME_DIR=os.path.join(self.folder, "runtime"),
            QT_QPA_PLATFORM="offscreen",
            LANG=language,
            LC_ALL=language,
            LANGUAGE="",
        )
        self.port = free_port()
        self.process = subprocess.Popen(
            [tarvix, "--web-port", str(self.port), os.path.join(project, "demo.ixp")],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.address = self._wait_for_address()
        self.token = self.address.split("?token=", 1)[1]
        self.origin = "http://127.0.0.1:%d" % self.port

    def _wait_for_address(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("tarvix ended with %s" % self.process.returncode)
            web = subprocess.run([self.tarvixctl, "web"], env=self.env, capture_output=True, text=True)
            lines = web.stdout.split()
            if web.returncode == 0 and lines[:1] == ["on"]:
                return lines[1]
            time.sleep(0.3)
        raise RuntimeError("the web console did not come up")

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def browser(folder, width=1280, height=900, phone=False):
    """Headless chromium of that window size; a phone gets a phone's screen,
    touch and user agent."""
    options = webdriver.ChromeOptions()
    if phone:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": 2.0, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 13; Pixel 7) Mobile"})
    options.binary_location = shutil.which("chromium")
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--user-data-dir=" + os.path.join(folder, "chromium"), "--window-size=%d,%d" % (width, height),
                     "--lang=en-US"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
