"""The new user's walk through the sample order book in headless Chromium.

usage: browser_walk.py CHROMIUM URL OUTPUT_FOLDER enter|find|session [SESSION_SECONDS]

"enter" starts at the menu bar page, finds the customers named Dubois with an email address or
without, opens one of them, and enters an invoice for that customer with a note; "find", run after
the program has started again, finds that invoice first in the list of all invoices and opens it.
"session", against a program whose sessions end after SESSION_SECONDS without a request, types a
customer's name with letters that the engine's characters lack and has it refused, renames the
customer with letters beyond ASCII that they have and reads the name back on the page and through a
method, reloads a page and goes back as a user does, finds the customer read-only in a second
browser while the first has it open, and lets the session end with a change typed but not saved.
Screenshots go to OUTPUT_FOLDER. The invoice's lines are not entered: a browser's page does not
offer an included list's rows yet.
"""

import itertools
import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "browser"))
from cdp import Browser  # noqa: E402

chromium, base, output, part = sys.argv[1:5]
session_seconds = int(sys.argv[5]) if len(sys.argv) > 5 else 0
NOTE = "Walked through by a new user in a browser"
CUSTOMER = "C00042"
shot_numbers = itertools.count(1)


def fail(message, browser=None):
    if browser is not None:
        shot(browser, "failure")
        with open(f"{output}/{part}-failure.html", "w") as file:
            file.write(browser.html())
    print("browser_walk: " + message, file=sys.stderr)
    sys.exit(1)


def shot(browser, name):
    browser.screenshot(f"{output}/{part}-{next(shot_numbers):02d}-{name}.png")


def link(browser, text):
    """The address of the link of that text, which opens in the same window."""
    href = browser.evaluate(f"""(() => {{
        const link = [...document.querySelectorAll('a')].find(
            a => a.textContent.trim().startsWith({json.dumps(text)}));
        return link ? link.getAttribute('href') : null;
    }})()""")
    if href is None:
        fail(f"no link {text} on {browser.url()}", browser)
    return href


def named(browser, pattern):
    """The name of the first input whose name matches."""
    return browser.evaluate(f"""(() => {{
        const input = [...document.querySelectorAll('[name]')].find(
            e => new RegExp({json.dumps(pattern)}).test(e.name));
        return input ? input.name : null;
    }})()""")


def fill(browser, pattern, value):
    name = named(browser, pattern)
    if name is None:
        fail(f"no input {pattern} on {browser.url()}", browser)
    browser.evaluate(f"document.getElementsByName({json.dumps(name)})[0].value = "
                     f"{json.dumps(value)}")


def value(browser, pattern):
    name = named(browser, pattern)
    if name is None:
        fail(f"no input {pattern} on {browser.url()}", browser)
    return browser.evaluate(f"document.getElementsByName({json.dumps(name)})[0].value")


def shows(browser, text):
    """Whether the page shows the text, as text or as the value of an input."""
    return browser.evaluate(f"""(() => {{
        const text = {json.dumps(text)};
        return document.body.innerText.includes(text) ||
            [...document.querySelectorAll('input, textarea')].some(e => e.value === text);
    }})()""")


def press(browser, button):
    name = named(browser, "^KZVar\\." + button + "$")
    if name is None:
        fail(f"no button {button} on {browser.url()}", browser)
    browser.follow(f"document.getElementsByName({json.dumps(name)})[0].click()")


def box_state(browser, name):
    """The state that the check box shows: off, on or mixed."""
    return browser.evaluate(f"""(() => {{
        const box = document.getElementsByName({json.dumps(name)})[0];
        return !box ? null : box.indeterminate ? 'mixed' : box.checked ? 'on' : 'off';
    }})()""")


def steps_through_three_states(browser, name):
    """Fails unless the box shows mixed and clicks step it off, on and back to mixed, as on the
    screen."""
    if box_state(browser, name) != "mixed":
        fail(f"the box {name} does not show its mixed state", browser)
    for expected in ("off", "on", "mixed"):
        browser.evaluate(f"document.getElementsByName({json.dumps(name)})[0].click()")
        if box_state(browser, name) != expected:
            fail(f"a click on the box {name} does not show it {expected}", browser)


def laid_out_apart(browser):
    """Fails when two of the page's inputs and runs of text overlap, or a text is broken over two
    lines: a form or list page shows its objects where the form places them, each in its own
    room."""
    overlaps = browser.evaluate("""(() => {
        const boxes = [];
        const found = [];
        for (const e of document.querySelectorAll('input:not([type=hidden]), textarea, select'))
            boxes.push([e.name || e.value, e.getBoundingClientRect()]);
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            if (!node.textContent.trim() || node.parentElement.closest('select, textarea'))
                continue;
            const range = document.createRange();
            range.selectNodeContents(node);
            const lines = range.getClientRects();
            if (lines.length > 1) found.push(node.textContent.trim() + ' (broken over lines)');
            for (const box of lines) boxes.push([node.textContent.trim(), box]);
        }
        for (let i = 0; i < boxes.length; ++i) {
            for (let j = i + 1; j < boxes.length; ++j) {
                const [a, b] = [boxes[i][1], boxes[j][1]];
                const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
                const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
                if (across > 1 && down > 1) found.push(boxes[i][0] + ' / ' + boxes[j][0]);
            }
        }
        return found;
    })()""")
    if overlaps:
        fail(f"on {browser.url()} these run into each other: {'; '.join(overlaps)}", browser)


def follow_row(browser, text):
    """Opens the record of the list row that shows the text."""
    found = browser.evaluate(f"""(() => {{
        const link = [...document.querySelectorAll('a')].find(
            a => a.closest('tr') && a.closest('tr').innerText.includes({json.dumps(text)}));
        if (!link) return false;
        link.click();
        return true;
    }})()""")
    if not found:
        fail(f"no row shows {text} on {browser.url()}", browser)
    browser.wait_for_load()


def home(browser):
    """The menu bar page, in a context of its own, as a user who types the address meets it: "/"
    starts the context and sends the browser on to its menu bar. While the program is starting,
    the walk asks again, as a user would: for "/" until the server answers at all (a refused
    connection makes no context), then by reloading the menu bar page of that same context, since
    each "/" that is answered leaves one more context behind."""
    deadline = time.time() + 120
    browser.navigate(base + "/")
    while not browser.url().startswith(base):
        if time.time() > deadline:
            fail("the server does not answer", browser)
        time.sleep(0.5)
        browser.navigate(base + "/")
    menu_bar = browser.url()
    # The program answers before its start-up method has filled the data, so the walk waits for
    # the menu bar page to offer the items.
    while "Find customers" not in browser.text():
        if time.time() > deadline:
            fail("the menu bar page offers no items", browser)
        time.sleep(0.5)
        browser.navigate(menu_bar)


def wait_for_records(browser):
    """The server answers while the first start is still making up the records, which are all
    stored at once when the last is made. The page of figures tells when they are there."""
    deadline = time.time() + 240
    while True:
        browser.navigate(base + "/KZAction/WebFigures")
        figures = browser.text()
        match = re.search(r"Invoices\s+([0-9]+)", figures)
        if match and int(match.group(1)) >= 1500:
            return
        if time.time() > deadline:
            fail("the made-up invoices are not all there: " + " ".join(figures.split()), browser)
        time.sleep(0.5)


def enter(browser):
    wait_for_records(browser)
    browser.navigate(base + "/KZAction/WebFigures")
    shot(browser, "figures")
    home(browser)
    shot(browser, "menu_bar")
    browser.navigate(base + link(browser, "Find customers"))
    shot(browser, "find_customers")
    # With an email address or without: the box is mixed, and stays so after a round of clicks.
    steps_through_three_states(browser, "KZVar.vFindEmail")
    fill(browser, "^KZVar\\.vFindName$", "Dubois")
    press(browser, "bFind")
    shot(browser, "customers_found")
    laid_out_apart(browser)
    if "Dubois Consulting" not in browser.text():
        fail("the customers found do not include Dubois Consulting", browser)
    follow_row(browser, CUSTOMER)
    shot(browser, "customer")
    laid_out_apart(browser)
    if value(browser, "^KZField-[0-9]+-2$") != "Dubois Consulting":
        fail(f"the customer {CUSTOMER} is not Dubois Consulting", browser)

    home(browser)
    browser.navigate(base + link(browser, "New invoice"))
    shot(browser, "new_invoice")
    fill(browser, "^KZField-[0-9]+-2$", CUSTOMER)
    fill(browser, "^KZField-[0-9]+-6$", NOTE)
    shot(browser, "invoice_filled")
    laid_out_apart(browser)
    press(browser, "bOK")
    shot(browser, "invoice_saved")


def find(browser):
    home(browser)
    browser.navigate(base + link(browser, "All invoices"))
    shot(browser, "all_invoices")
    laid_out_apart(browser)
    follow_row(browser, CUSTOMER)
    shot(browser, "invoice_found")
    laid_out_apart(browser)
    for expected, what in ((NOTE, "the note"), ("Dubois Consulting", "the customer's name")):
        if not shows(browser, expected):
            fail(f"the first invoice of the list does not show {what}", browser)


def standard_page(browser, title):
    """A page the server made: titled with a name the user knows, laid out by the standards, and
    as wide as the screen."""
    found = browser.evaluate("""[document.title, document.compatMode,
        !!document.querySelector('meta[name=viewport]')]""")
    if found != [title, "CSS1Compat", True]:
        fail(f"the page is {found}, not titled {title} in standards mode with a viewport", browser)


def notice(browser, heading):
    """The server's notice of that heading, and the address of its way on."""
    if browser.evaluate("document.querySelector('h2') && document.querySelector('h2').innerText") \
            != heading:
        fail(f"no notice {heading} on {browser.url()}", browser)
    onward = browser.evaluate("document.querySelector('a') && document.querySelector('a').href")
    if not onward:
        fail(f"the notice {heading} offers no way on", browser)
    return onward


def open_customer(browser, part_of_name):
    home(browser)
    browser.navigate(base + link(browser, "Find customers"))
    fill(browser, "^KZVar\\.vFindName$", part_of_name)
    press(browser, "bFind")
    follow_row(browser, CUSTOMER)


def session(browser):
    wait_for_records(browser)
    home(browser)
    standard_page(browser, "Order book")
    shot(browser, "menu_bar")
    if browser.evaluate("fetch('/favicon.ico').then(r => r.status + ' ' + "
                        "r.headers.get('Content-Type'))") != "200 image/gif":
        fail("the pages have no icon", browser)
    # Every invoice of the long list can be reached: past the last page link lies the next run.
    browser.navigate(base + link(browser, "All invoices"))
    standard_page(browser, "Invoice list")
    browser.navigate(base + link(browser, ">>"))
    browser.evaluate("window.scrollTo(0, document.body.scrollHeight)")
    shot(browser, "invoices_next_pages")
    if not browser.evaluate("/(^|\\s)21(\\s|$)/.test(document.body.innerText)") or \
            link(browser, "<<") is None:
        fail("the link past the last page link does not lead to page 21", browser)
    follow_row(browser, "")
    shot(browser, "invoice")
    # The buttons that need the rows of the lines list, or a menu at the mouse, are not offered.
    if named(browser, "^KZVar\\.bDeleteLine$") is not None or \
            not browser.evaluate("document.getElementsByName('KZVar.bOpenLine')[0].disabled"):
        fail("the invoice's page offers buttons for lines it does not show", browser)
    home(browser)
    browser.navigate(base + link(browser, "New product"))
    shot(browser, "new_product")
    if named(browser, "^KZVar\\.bPicture$") is not None:
        fail("the product's page offers a menu at the mouse", browser)

    # Letters of the page's own character set, which the data file keeps; with letters that it
    # cannot keep, the name is refused with the field's name, and nothing is saved.
    open_customer(browser, "Dubois")
    standard_page(browser, "Customer")
    fill(browser, "^KZField-[0-9]+-2$", NAME + " € Łódź")
    shot(browser, "name_typed")
    press(browser, "bOK")
    shot(browser, "name_refused")
    if not shows(browser, "Name holds a character that cannot be stored"):
        fail("a name that cannot be stored is not refused with a reason", browser)
    press(browser, "bOK")
    fill(browser, "^KZField-[0-9]+-2$", NAME)
    press(browser, "bOK")
    shot(browser, "name_saved")
    open_customer(browser, "Zo")
    if value(browser, "^KZField-[0-9]+-2$") != NAME:
        fail(f"the page shows the name as {value(browser, '^KZField-[0-9]+-2$')!r}", browser)
    form_page = browser.url()

    # A reload of the form's page asks for it again with the counter that the context has left
    # behind: out of date, with the way back to the form.
    browser.navigate(form_page)
    shot(browser, "reloaded")
    browser.navigate(notice(browser, "Page out of date"))
    standard_page(browser, "Customer")
    if value(browser, "^KZField-[0-9]+-2$") != NAME:
        fail("the way on from a reload does not lead to the customer's form", browser)
    # That way on is the context's latest page whenever it is asked for, so it reloads as it is.
    browser.reload()
    shot(browser, "reloaded_again")
    if value(browser, "^KZField-[0-9]+-2$") != NAME:
        fail("the latest page does not reload as the customer's form", browser)

    # Back to the saved form, whose post is refused rather than saved a second time.
    press(browser, "bOK")
    browser.back()
    shot(browser, "back")
    # The browser shows the form as it kept it, or asks again and is shown the latest page.
    if named(browser, "^KZField-[0-9]+-2$") is not None:
        fill(browser, "^KZField-[0-9]+-2$", "Posted again")
        press(browser, "bOK")
        shot(browser, "back_posted")
        notice(browser, "Page out of date")
    elif "Find customers" not in browser.text():
        fail("going back leads neither to the kept form nor to the latest page", browser)

    # A second browser finds the customer that the first has open read-only, and is told why.
    open_customer(browser, "Zo")
    second = Browser(chromium)
    try:
        open_customer(second, "Zo")
        shot(second, "in_use")
        if not shows(second, "being changed in another window") or \
                named(second, "^KZField-[0-9]+-2$") is not None:
            fail("the second browser is not told that the customer is in use", second)
    finally:
        second.close()

    # The first leaves the form with a change typed and comes back after its session has ended.
    fill(browser, "^KZField-[0-9]+-2$", "Typed too late")
    time.sleep(session_seconds + 5)
    press(browser, "bOK")
    shot(browser, "session_ended")
    onward = notice(browser, "Session ended")
    browser.navigate(onward)
    standard_page(browser, "Order book")

    # Neither the post from the history nor the late one changed the name, which a method reads
    # as it was typed.
    browser.navigate(base + "/KZAction/CustomerCard/" + CUSTOMER)
    shot(browser, "customer_card")
    if browser.evaluate("document.querySelector('h1').innerText") != NAME:
        fail("the method does not read the name as it was typed", browser)


NAME = "Zoë Café"
browser = Browser(chromium)
try:
    {"enter": enter, "find": find, "session": session}[part](browser)
finally:
    browser.close()
print(f"browser_walk: {part} done")
