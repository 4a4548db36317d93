# What the server has always answered to requests from outside: files stay within the web root,
# the engine's own files are never served, header lines cannot be forged, and requests that are too
# large or malformed are refused.
from raw_http import Row

ROWS = [
    Row("a file of the web root", "GET /KZBin/page.html HTTP/1.0", status=200, body="a page"),
    Row("the blank page", "GET /KZBlank HTTP/1.0", status=200,
        headers={"Content-Type": "text/html"}, body="<BODY></BODY>"),
    Row("HEAD is an empty 200", "HEAD /KZBin/page.html HTTP/1.0", status=200,
        headers={"Content-Length": "0"}),
    Row("another method is refused", "DELETE /KZBin/page.html HTTP/1.0", status=400,
        body="HTTP/1.0 400 Bad request"),
    Row("a missing file", "GET /KZBin/missing.html HTTP/1.0", status=404),
    Row("a client that sends nothing", b"", closed=True),
]

# No path leads out of the web root or to the structure's own files.
for path in ["/KZBin/../outside.txt", "/KZBin/%2e%2e/outside.txt", "/KZBin/%2E%2E/outside.txt",
             "/KZBin/_/../outside.txt", "/KZBin/__/outside.txt", "/KZBin/..%5Coutside.txt",
             "/KZBin/..\\outside.txt", "/KZBin//etc/passwd", "/KZBin/app.KZB", "/KZBin/app.KZD",
             "/KZBin/APP.kzb", "/KZBin/page.html%00.txt", "/KZBin/../../etc/passwd",
             "/KZBin/%252e%252e/outside.txt"]:
    ROWS.append(Row(f"refused: {path}", f"GET {path} HTTP/1.0", status=404,
                    absent=["outside", "root:"]))

ROWS += [
    # A method by URL, with what follows its name as $1; its page has the tags filled in, escaped.
    Row("a method by URL", "GET /KZAction/Greet/World HTTP/1.0", status=200,
        body="<P>Hello &#60;/World&#62;</P>"),
    # Whatever a URL holds, no line of the reply's header is made of it.
    Row("a line end in a method's URL", "GET /KZAction/Greet/a%0D%0ASet-Cookie:%20x=1 HTTP/1.0",
        status=200, headers={"Set-Cookie": None}),
    Row("a line end in a redirected path",
        "GET /%0D%0ASet-Cookie:%20x=1/ HTTP/1.0", headers={"Set-Cookie": None}),
    # Posted values are text: none becomes live HTML or a tag.
    Row("a posted value is escaped",
        "POST /KZCgi/form HTTP/1.0\nContent-Type: application/x-www-form-urlencoded\n"
        "Content-Length: {length}\n\nvText=%01%3CB%3Ebold%3C%2FB%3E&vFile=%5BvGreeting%5D",
        status=200, body="<P>&#60;B&#62;bold&#60;/B&#62;|[vGreeting]</P>",
        absent=["<B>", "Hello"]),
    Row("a multipart value is the browser's text",
        "POST /KZCgi/form HTTP/1.0\nContent-Type: multipart/form-data; boundary=XyZ\n"
        "Content-Length: {length}\n\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"vText\"\r\n\r\nmulti %41 part\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"vFile\"; filename=\"a.txt\"\r\n\r\n"
        "file\r\n--XyZ--\r\n",
        status=200, body="multi &#37;41 part"),
    Row("a header too long", "GET /KZBin/page.html HTTP/1.0\nX-Filler: " + "a" * 20000,
        status=431),
    Row("a posted length that is no number",
        "POST /KZCgi/form HTTP/1.0\nContent-Length: 1x\n\nvText=1", status=400),
    Row("a negative posted length",
        "POST /KZCgi/form HTTP/1.0\nContent-Length: -5\n\nvText=1", status=400),
    Row("a posted length too large",
        "POST /KZCgi/form HTTP/1.0\nContent-Length: 99999999999\n\nvText=1", status=413),
    # A marker that no context has reaches none: the browser is told that its session ended.
    Row("a made-up context", "GET /KZmenu/1-1-1/%23%2312345.0 HTTP/1.0", status=200,
        headers={"Location": None}, body="Session ended", absent="New note"),
    Row("a post to a made-up context",
        "POST /KZdataentry/1/1/%23%2312345.1 HTTP/1.0\nContent-Length: {length}\n\n"
        "KZField-1-2=forged&KZVar.bOK=Save", status=200, headers={"Location": None},
        body="Session ended"),
    # A posted OK is the process's flag, and no variable of that name.
    Row("a posted OK", "POST /KZCgi/form HTTP/1.0\nContent-Length: {length}\n\nOK=1&vText=x",
        status=200, body="<P>x|</P>"),
]

