#!/usr/bin/python3
"""Draws the guide's picture of the look designer in use (docs/designer.png by default): the
photographic-style scene of `ovhost demo` with the demo look, the midtones wheel's puck
dragged, and the before/after split view on, in headless Chromium at a laptop's window size.
It is the same bytes on every run with the same Chromium and fonts; Chromium's text and
antialiasing are part of it, so another version or other fonts draw other bytes.

usage: scripts/designer-screenshot.py [--page build/web/designer.html] [--ovhost build/linux32/ovhost] [--out docs/designer.png]
"""

import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "designer"))
import browser  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web", "designer.html"))
    parser.add_argument("--ovhost", default=os.path.join(ROOT, "build", "linux32", "ovhost"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "designer.png"))
    options = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="designer-screenshot-") as folder:
        subprocess.run([options.ovhost, "demo", "--out", folder], check=True, capture_output=True)
        with browser.Page(options.page, width=1366, height=900) as page:
            page.element("picture-file").send_keys(os.path.join(folder, "scene.png"))
            page.idle()
            page.load_look_text(open(os.path.join(folder, "demo.look"), encoding="utf-8").read())
            wheel = page.in_view("midtones-wheel")
            ActionChains(page.driver).move_to_element(wheel).click_and_hold().move_by_offset(
                wheel.size["width"] // 8, -wheel.size["height"] // 10).release().perform()
            page.element("split-view").click()
            page.idle()
            # The whole page in one picture: the window as tall as the page at a laptop's width.
            width, content = page.driver.execute_script(
                "return [window.innerWidth, document.documentElement.scrollHeight];")
            page.resize(width, content)
            page.driver.execute_script("window.scrollTo(0, 0);")
            page.idle()
            message = page.message()
            if message:
                raise SystemExit("designer-screenshot: the page reports: " + message)
            page.screenshot(os.path.abspath(options.out))
    print("designer screenshot: " + os.path.abspath(options.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
