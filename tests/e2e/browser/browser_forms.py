"""Drives the program's pages in headless Chromium as a user would.

usage: browser_forms.py CHROMIUM URL OUTPUT_FOLDER PASSWORD

Logs in, follows the menu bar page to the record list, pages through it, opens a record, has a
value refused, changes it and accepts it; adds a record, which offers its secret without a value
and tells that a mandatory field is empty, and cancels another; saves and cancels by clicks on a
picture; answers an alert; then shows that viewing a record changes nothing, that a replayed link
is refused as out of date, that a forged post changes nothing and that two browsers keep separate
contexts. Screenshots go to OUTPUT_FOLDER. The data file is
checked afterwards by the caller, once the program has ended.
"""

import json
import re
import sys

from cdp import Browser

chromium, base, output, password = sys.argv[1:5]
shot_number = 0


def fail(message):
    print("browser_forms: " + message, file=sys.stderr)
    sys.exit(1)


def shot(browser, name):
    global shot_number
    shot_number += 1
    browser.screenshot(f"{output}/{shot_number:02d}-{name}.png")


def expect(condition, message, browser=None):
    if not condition:
        if browser is not None:
            shot(browser, "failure")
            with open(f"{output}/failure.html", "w") as file:
                file.write(browser.html())
        fail(message)


def click_link(browser, pattern):
    """Follows the first link whose text matches, or whose address does."""
    found = browser.evaluate(f"""(() => {{
        const pattern = new RegExp({json.dumps(pattern)});
        const link = [...document.querySelectorAll('a')].find(
            a => pattern.test(a.textContent.trim()) || pattern.test(a.getAttribute('href')));
        if (!link) return false;
        link.click();
        return true;
    }})()""")
    expect(found, f"no link matches {pattern} on {browser.url()}", browser)
    browser.wait_for_load()


def field_name(browser, number):
    """The name of the input of field `number` of the form's table."""
    return browser.evaluate(f"""(() => {{
        const input = [...document.querySelectorAll('[name]')].find(
            e => /^KZField-[0-9]+-{number}$/i.test(e.name));
        return input ? input.name : null;
    }})()""")


def value_of(browser, number):
    name = field_name(browser, number)
    expect(name is not None, f"field {number} is not offered on {browser.url()}", browser)
    return browser.evaluate(f"""(() => {{
        const input = document.getElementsByName({json.dumps(name)})[0];
        return input.type === 'checkbox' ? input.checked : input.value;
    }})()""")


def set_value(browser, number, value):
    name = field_name(browser, number)
    expect(name is not None, f"field {number} cannot be entered on {browser.url()}", browser)
    browser.evaluate(f"""(() => {{
        const input = document.getElementsByName({json.dumps(name)})[0];
        if (input.type === 'checkbox') input.checked = {json.dumps(bool(value))};
        else input.value = {json.dumps(value)};
    }})()""")


def press(browser, title):
    found = browser.evaluate(f"""(() => {{
        const button = [...document.querySelectorAll('input[type=submit]')].find(
            b => b.value === {json.dumps(title)});
        if (!button) return false;
        button.click();
        return true;
    }})()""")
    expect(found, f"no button {title} on {browser.url()}", browser)
    browser.wait_for_load()


def click_picture(browser, x, y):
    """Clicks the page's picture at (x, y) from its top left corner, as a mouse does."""
    corner = browser.evaluate("""(() => {
        const picture = document.querySelector('input[type=image]');
        if (!picture) return null;
        const rect = picture.getBoundingClientRect();
        return [rect.left, rect.top];
    })()""")
    expect(corner is not None, f"no picture to click on {browser.url()}", browser)
    browser._events.clear()
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", session=True, type=kind, x=corner[0] + x,
                     y=corner[1] + y, button="left", clickCount=1)
    browser.wait_for_load()


def open_book(browser, position):
    click_link(browser, f"KZdisprec/{position}/")
    expect(field_name(browser, 1) is not None, f"record {position} did not open", browser)


def show_list(browser):
    browser.navigate(base + "/")
    expect("All books" in browser.text(), "the menu bar page does not offer the list", browser)
    click_link(browser, "^All books$")
    expect("KZdisprec" in browser.html(), "the record list has no rows", browser)


first = Browser(chromium, "Clerk", password)
try:
    # Log in and follow the menu bar page to the record list.
    browser = first
    browser.navigate(base + "/")
    expect("/KZHome/" in browser.url(), f"the first page is {browser.url()}", browser)
    shot(browser, "menu-bar")
    click_link(browser, "^All books$")
    shot(browser, "list-page-1")
    expect("Book 1" in browser.text() and "Book 25" not in browser.text(),
           "the first page of the list does not hold the first books", browser)

    # Page through it, and back.
    click_link(browser, "KZDisplaySel/2/")
    shot(browser, "list-page-2")
    expect("Book 25" in browser.text(), "the second page does not hold the last book", browser)
    click_link(browser, "KZDisplaySel/1/")

    # Open the first book, change it and accept.
    open_book(browser, 0)
    shot(browser, "record-before")
    record_url = browser.url()
    published = value_of(browser, 3)
    expect(re.search(r"2020", published), f"the date reads {published!r}", browser)
    changed_date = published.replace("2020", "2023")

    # A value out of range is refused in the system's own words, and the record stays open.
    set_value(browser, 2, "1000")
    press(browser, "Save")
    shot(browser, "refused-value")
    expect("must not be greater than 500" in browser.text(), "the refusal is not told", browser)
    press(browser, "OK")
    expect(value_of(browser, 2) != "1000", "the refused value was kept", browser)

    set_value(browser, 1, "Café crème")
    set_value(browser, 2, "12")
    set_value(browser, 3, changed_date)
    set_value(browser, 4, True)
    shot(browser, "record-changed")
    press(browser, "Save")
    shot(browser, "after-save")

    # The record shows what was accepted.
    open_book(browser, 0)
    expect(value_of(browser, 1) == "Café crème", f"the title reads {value_of(browser, 1)!r}",
           browser)
    expect(value_of(browser, 2) == "12", "the copies were not kept", browser)
    expect(value_of(browser, 3) == changed_date, "the date was not kept", browser)
    expect(value_of(browser, 4) is True, "the check box was not kept", browser)

    # Viewing it and accepting it untouched changes nothing, the checked box included.
    press(browser, "Save")
    open_book(browser, 0)
    expect(value_of(browser, 4) is True, "accepting an untouched record cleared its box", browser)
    expect(value_of(browser, 1) == "Café crème", "accepting an untouched record changed it",
           browser)

    # A forged post to a field that the page did not offer (the shelf may not be modified).
    expect(field_name(browser, 5) is None, "the shelf is offered for entry", browser)
    action = browser.evaluate("document.forms[0].action")
    browser.evaluate(f"""fetch({json.dumps(action)}, {{method: 'POST',
        headers: {{'Content-Type': 'application/x-www-form-urlencoded'}},
        body: 'KZField-1-5=999&KZField-0-5=999&KZVar.bOK=Save'}}).then(r => r.status)""")
    # The forged post used the page's counter: the page now is out of date.
    browser.navigate(record_url)
    expect("out of date" in browser.text(), "a replayed link was served again", browser)
    shot(browser, "stale-page")

    # Back to the list through the context's latest page.
    show_list(browser)
    open_book(browser, 0)
    expect("999" not in browser.html(), "the forged post changed the shelf", browser)
    press(browser, "Cancel")

    # A click on the right half of the picture cancels, one on its left half saves.
    show_list(browser)
    open_book(browser, 1)
    shot(browser, "picture-buttons")
    set_value(browser, 1, "Saved by a picture")
    click_picture(browser, 60, 10)
    show_list(browser)
    open_book(browser, 1)
    expect(value_of(browser, 1) == "Book 2", "a click on the cancelling half saved", browser)
    set_value(browser, 1, "Saved by a picture")
    click_picture(browser, 20, 10)
    show_list(browser)
    open_book(browser, 1)
    expect(value_of(browser, 1) == "Saved by a picture", "a click on the saving half did not save",
           browser)
    press(browser, "Cancel")

    # An alert of a method is a page of its own, and answering it goes on with the method.
    browser.navigate(base + "/")
    click_link(browser, "^Opening hours$")
    shot(browser, "alert")
    expect("Open from 9 to 5 & on Saturdays" in browser.text(), "the alert is not shown", browser)
    press(browser, "OK")
    expect("All books" in browser.text(), "answering the alert did not lead back", browser)

    # Add a record; cancel another.
    show_list(browser)
    press_done = browser.evaluate(
        "[...document.querySelectorAll('input[type=submit]')].map(b => b.value)")
    expect(press_done, "the record list has no button to end it", browser)
    press(browser, press_done[-1])
    browser.navigate(base + "/")
    click_link(browser, "^New book$")
    shot(browser, "new-record")
    # The method set a secret: the page offers its input, and carries nothing of it.
    secret = browser.evaluate("""(() => {
        const input = document.getElementsByName('KZVar.vCode')[0];
        return input ? [input.type, input.value] : null;
    })()""")
    expect(secret == ["password", ""], f"the secret is offered as {secret!r}", browser)
    expect("s3cret" not in browser.html(), "the page carries the secret", browser)
    # Saved without its mandatory title: the form says so, and comes back.
    set_value(browser, 2, "3")
    press(browser, "Save")
    shot(browser, "mandatory-title")
    expect("must be filled in" in browser.text(), "the empty title is not told", browser)
    press(browser, "OK")
    set_value(browser, 1, "Added by a browser")
    press(browser, "Save")
    browser.navigate(base + "/")
    click_link(browser, "^New book$")
    set_value(browser, 1, "Never saved")
    press(browser, "Cancel")
    shot(browser, "after-cancel")

    # Two browsers keep separate contexts: each pages its own list.
    second = Browser(chromium, "Visitor", "")
    try:
        show_list(first)
        click_link(first, "KZDisplaySel/2/")
        show_list(second)
        expect(re.search(r"%23%23([0-9]+)\.", second.url()).group(1) !=
               re.search(r"%23%23([0-9]+)\.", first.url()).group(1),
               "the two browsers share a context", second)
        expect("Book 25" not in second.text(), "the second browser sees the first's page", second)
        click_link(first, "KZDisplaySel/1/")
        expect("Book 2" in first.text(), "the first browser lost its list", first)
        shot(second, "second-browser")
    finally:
        second.close()
finally:
    first.close()
print("browser_forms: the browser saw what it should")
