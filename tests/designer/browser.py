"""The look designer page in headless Chromium, driven through chromedriver: start-up, the
page's automation hook (`window.designer`), its elements, and the pixels of its canvases read
back. Shared by the designer's browser tests, its speed measurement and the guide's screenshot.

Chromium and chromedriver are found on PATH, or named by CHROMIUM and CHROMEDRIVER. The
machines have no network to speak of: every background connection Chromium makes on its own is
switched off, else its refused connections slow the start and clutter the log.
"""

import base64
import math
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]

# A render of a 1080p picture takes tens of milliseconds; the page's first load decodes the
# embedded WebAssembly in every worker. Minutes only on a machine that is building besides.
SCRIPT_SECONDS = 120


class PageError(Exception):
    """A promise of the page's hook rejected; the message is the page's own."""


def find_program(env_name, *names):
    chosen = os.environ.get(env_name)
    if chosen:
        return chosen
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError("no %s on PATH: install it (scripts/setup.sh) or name it in %s" % (" or ".join(names), env_name))


# Resolves the promise that `expression` gives (or its plain value) into selenium's callback:
# {"value": ...} or {"error": message}. The expression sees the script's arguments as `args`.
_ASYNC_CALL = """
const args = Array.prototype.slice.call(arguments, 0, arguments.length - 1);
const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (EXPRESSION)).then(
    (value) => done({value: value === undefined ? null : value}),
    (error) => done({error: String(error && error.message !== undefined ? error.message : error)}));
"""

# The canvas drawn unscaled into a 2D canvas of its own: its pixels whatever context it was
# painted through. Exact for opaque pixels; the bytes go back as base64 (RGBA, row by row).
_READ_CANVAS = """
const canvas = document.getElementById(args[0]);
const copy = document.createElement("canvas");
copy.width = canvas.width;
copy.height = canvas.height;
const context = copy.getContext("2d", {willReadFrequently: true});
context.drawImage(canvas, 0, 0);
const data = context.getImageData(0, 0, copy.width, copy.height).data;
let text = "";
for (let i = 0; i < data.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
}
return [copy.width, copy.height, btoa(text)];
"""


class Page:
    """The page at `html` (a file path) in a browser of its own, loaded and idle."""

    def __init__(self, html, width=1600, height=1000):
        self.profile = tempfile.mkdtemp(prefix="designer-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = find_program("CHROMIUM", "chromium", "chromium-browser")
        for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height)]:
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        service = Service(executable_path=find_program("CHROMEDRIVER", "chromedriver"))
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except Exception:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_script_timeout(SCRIPT_SECONDS)
        self.driver.get("file://" + os.path.abspath(html))
        try:
            WebDriverWait(self.driver, SCRIPT_SECONDS).until(
                lambda d: d.execute_script("return document.documentElement.dataset.state") not in (None, "loading"))
        except TimeoutException:
            raise RuntimeError("the page did not leave the state 'loading' in %d s; #message: %r"
                               % (SCRIPT_SECONDS, self.message()))
        self.idle()

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ------------------------------------------------------------ the hook

    def run(self, expression, *args):
        """The value of a JavaScript expression, awaited if it is a promise; PageError if it rejects."""
        outcome = self.driver.execute_async_script(_ASYNC_CALL.replace("EXPRESSION", expression), *args)
        if "error" in outcome:
            raise PageError(outcome["error"])
        return outcome["value"]

    def idle(self):
        self.run("window.designer.whenIdle()")

    def look_text(self):
        return self.run("window.designer.lookText()")

    def cube_text(self):
        return self.run("window.designer.cubeText()")

    def load_look_text(self, text):
        self.run("window.designer.loadLookText(args[0])", text)
        self.idle()

    def load_picture(self, data, name):
        self.run("(() => { const s = atob(args[0]); const b = new Uint8Array(s.length);"
                 " for (let i = 0; i < s.length; ++i) b[i] = s.charCodeAt(i);"
                 " return window.designer.loadPicture(b.buffer, args[1]); })()",
                 base64.b64encode(data).decode("ascii"), name)
        self.idle()

    def drop_file(self, id_, data, name, mime):
        """A file dropped on the element, as a file manager's drag and drop delivers it."""
        self.run("(() => { const s = atob(args[1]); const b = new Uint8Array(s.length);"
                 " for (let i = 0; i < s.length; ++i) b[i] = s.charCodeAt(i);"
                 " const transfer = new DataTransfer(); transfer.items.add(new File([b], args[2], {type: args[3]}));"
                 " const target = document.getElementById(args[0]);"
                 " for (const kind of ['dragenter', 'dragover', 'drop']) {"
                 "   target.dispatchEvent(new DragEvent(kind, {bubbles: true, cancelable: true, dataTransfer: transfer})); }"
                 " })()", id_, base64.b64encode(data).decode("ascii"), name, mime)
        self.idle()

    def resize(self, width, height):
        """The window resized so that the page gets `width` x `height` CSS pixels, returned once
        the page has them and has painted a frame laid out for them: the resize reaches the page
        some time after the window manager takes it, later still on a busy machine."""
        chrome = self.driver.execute_script(
            "return [window.outerWidth - window.innerWidth, window.outerHeight - window.innerHeight];")
        self.driver.set_window_size(width + chrome[0], height + chrome[1])
        try:
            WebDriverWait(self.driver, SCRIPT_SECONDS).until(
                lambda d: d.execute_script("return [window.innerWidth, window.innerHeight];") == [width, height])
        except TimeoutException:
            raise RuntimeError("the page did not get %dx%d CSS pixels in %d s: it has %r" % (
                width, height, SCRIPT_SECONDS,
                self.driver.execute_script("return [window.innerWidth, window.innerHeight];")))
        # The second callback runs once the frame of the first, with the new layout, is painted.
        self.run("new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))")

    def render_milliseconds(self):
        return self.run("window.designer.renderMilliseconds()")

    # ------------------------------------------------------------ elements

    def element(self, id_):
        return self.driver.find_element(By.ID, id_)

    def in_view(self, id_):
        """The element, scrolled to the middle of the window: pointer moves only reach what is shown."""
        element = self.element(id_)
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'center', inline: 'center'});", element)
        return element

    def message(self):
        try:
            return self.driver.execute_script("const m = document.getElementById('message');"
                                              " return m ? m.textContent.trim() : null;")
        except Exception as error:  # the message is only ever wanted to explain another failure
            return "<unreadable: %s>" % error

    def checked(self, id_):
        return self.driver.execute_script("return document.getElementById(arguments[0]).checked;", id_)

    def value(self, id_):
        return self.driver.execute_script("return document.getElementById(arguments[0]).value;", id_)

    def picture_point(self, id_, x, y):
        """The offset from the element's centre, as selenium's pointer moves take it, that
        lands on picture pixel (x, y) of canvas `id_` (which CSS may scale), and the pixel it
        lands on: the centre is the floor of the middle of the element's box, as WebDriver
        defines it, and the offsets are whole CSS pixels."""
        rect, width, height = self.driver.execute_script(
            "const c = document.getElementById(arguments[0]); const r = c.getBoundingClientRect();"
            " return [[r.left, r.top, r.width, r.height], c.width, c.height];", id_)
        offset, landed = [], []
        for start, size, pixels, target in ((rect[0], rect[2], width, x), (rect[1], rect[3], height, y)):
            centre = math.floor(start + size / 2)
            client = round(start + (target + 0.5) * size / pixels)
            offset.append(client - centre)
            landed.append(min(pixels - 1, max(0, math.floor((client - start) * pixels / size))))
        return tuple(offset), tuple(landed)

    # ------------------------------------------------------------ pixels

    def pixels(self, id_="view"):
        """(width, height, RGBA bytes) of a canvas."""
        width, height, data = self.run("(() => {" + _READ_CANVAS + "})()", id_)
        return width, height, base64.b64decode(data)

    def screenshot(self, path):
        self.driver.save_screenshot(path)
