# What a browser's user meets on the pages of a context: titles they know, pages laid out by the
# standards, an icon, and a way on from a page that is out of date or whose session has ended.
from raw_http import Row

# A context's id that no live context has: what a page left open past its session's end carries.
ENDED = "%23%231234567"

ROWS = [
    Row("a new browser", "GET / HTTP/1.0", status=302, capture={"context": r"%23%23(\d+\.\d+)"}),
    Row("the menu bar page is titled by its first menu and typed for the standards",
        "GET /KZHome/%23%23{context} HTTP/1.0", status=200,
        body=["<TITLE>Notes</TITLE>",
              '"-//W3C//DTD HTML 4.01 Transitional//EN" "http://www.w3.org/TR/html4/loose.dtd"',
              '<META NAME="viewport" CONTENT="width=device-width, initial-scale=1">'],
        absent="Menu Bar"),
    Row("the icon that browsers ask for", "GET /favicon.ico HTTP/1.0", status=200,
        headers={"Content-type": "image/gif"}, body="GIF8"),
    Row("a form's page is titled by the form",
        "GET /KZmenu/1-1-1/%23%23{context} HTTP/1.0", status=200,
        body=["<TITLE>Note</TITLE>", "loose.dtd",
              'Name="KZVar.bOpenRow" Value="Open row" disabled'], absent="Data Entry",
        capture={"page": r'Action="/KZdataentry/[^"]*%23%23(\d+\.\d+)"'}),
    # A reload asks again with the counter that the context has gone past.
    Row("a reloaded page is out of date and leads to the latest",
        "GET /KZmenu/1-1-1/%23%23{context} HTTP/1.0", status=200,
        body=["Page out of date", "<STYLE", 'HREF="/KZResync/%23%23'],
        capture={"latest": r'HREF="(/KZResync/[^"]+)"'}),
    Row("the latest page is the form that the context shows", "GET {latest} HTTP/1.0",
        status=200, body=["<TITLE>Note</TITLE>", '<INPUT Type="text" Name="KZField-1-2"']),
    Row("a post of the page before is refused",
        "POST /KZdataentry/1/1/%23%23{context} HTTP/1.0\nContent-Length: {length}\n\n"
        "KZField-1-2=again&KZVar.bOK=Save",
        status=200, body=["Page out of date", "/KZResync/%23%23"]),
    Row("the form still takes its own post",
        "POST /KZdataentry/1/1/%23%23{page} HTTP/1.0\nContent-Length: {length}\n\n"
        "KZField-1-2=kept&KZVar.bOK=Save",
        status=200, body="<TITLE>Notes</TITLE>"),
    # The page of a session that ended is told so; it is not sent to a new context's menus as if
    # the user had typed the server's address, which lost what was posted without a word.
    Row("a post of a session that ended",
        f"POST /KZdataentry/1/1/{ENDED}.3 HTTP/1.0\nContent-Length: {{length}}\n\n"
        "KZField-1-2=late&KZVar.bOK=Save",
        status=200, headers={"Location": None},
        body=["Session ended", "has not been saved", 'HREF="/"'], absent="<TITLE>Notes"),
    Row("a link of a session that ended", f"GET /KZmenu/1-1-1/{ENDED}.3 HTTP/1.0",
        status=200, headers={"Location": None}, body="Session ended"),
    Row("the home page of a session that ended starts a new one",
        f"GET /KZHome/{ENDED}.0 HTTP/1.0", status=302, headers={"Location": "/KZHome/%23%23"}),
    # Every record of a long list can be reached: past the last page link lies the next run of
    # them. The list shows a note to a page, with links to two pages at a time.
    Row("a browser for the list", "GET / HTTP/1.0", status=302,
        capture={"lister": r"%23%23(\d+\.\d+)"}),
    Row("the list's first run of page links", "GET /KZmenu/1-1-3/%23%23{lister} HTTP/1.0",
        status=200, body=["\n1 <A", ">2</A>", "&gt;&gt;</A>"], absent=["&lt;&lt;", ">3</A>"],
        capture={"after": r'Href="([^"]*KZDisplaySel/3/[^"]*)">&gt;&gt;'}),
    Row("the next run, with the way back", "GET {after} HTTP/1.0", status=200,
        body=["note", "&lt;&lt;</A> 3 <A", ">4</A>", "&gt;&gt;</A>"]),
    Row("an error page has the pages' style", "GET /KZBin/missing.html HTTP/1.0", status=404,
        body=["<STYLE", "<DIV><H2>Not found</H2>", "viewport"]),
]
