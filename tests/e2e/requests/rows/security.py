# Requests that must not let one client spoil what others get, nor reach further than a browser
# may.
from raw_http import Row

POST = "POST {url} HTTP/1.0\nContent-Type: application/x-www-form-urlencoded\n" \
       "Content-Length: {length}\n\n{body}"


def post(url, body):
    return POST.replace("{url}", url).replace("{body}", body)


ROWS = [
    # A post whose method fails leaves no error behind for the next client of the process.
    Row("posts whose method fails", post("/KZAction/Fails", "vText=1"), together=16),
    Row("methods by URL still run after them", "GET /KZAction/Greet/World HTTP/1.0", times=20,
        status=200, body="Hello"),
    # Nor anything else of what a client's post set.
    Row("a post that sets a variable", post("/KZCgi/form", "vText=secret"), body="secret"),
    Row("the next client's page", "GET /KZCgi/form HTTP/1.0", times=3, body="<P>|</P>",
        absent="secret"),

    # What the process forgets is only the client's: the records stay, and each client may use them.
    Row("a method that stores a record", "GET /KZAction/AddAndCount/one HTTP/1.0", status=200,
        body="<P>1 notes</P>"),
    Row("the next client's method that stores one", "GET /KZAction/AddAndCount/two HTTP/1.0",
        status=200, body="<P>2 notes</P>"),

    # A browser sets process variables only, never those shared with every other process.
    Row("a post to an interprocess variable", post("/KZAction/Greet/x", "%3C%3EvShared=planted")),
    Row("a post to a dotted interprocess variable",
        post("/KZAction/Greet/x", "%3C%3EvShared.x=planted")),
    Row("a multipart post to an interprocess variable",
        "POST /KZAction/Greet/x HTTP/1.0\nContent-Type: multipart/form-data; boundary=B\n"
        "Content-Length: {length}\n\n"
        "--B\r\nContent-Disposition: form-data; name=\"<>vShared\"\r\n\r\nplanted\r\n--B--\r\n"),
    Row("a form's names without its form", post("/KZCgi/form", "KZVar-vText=x&KZvar.vFile=y"),
        status=200, body="<P>|</P>"),
    Row("the interprocess variable is untouched", "GET /KZAction/Shared HTTP/1.0", status=200,
        body="unset", absent="planted"),

    # A button that the form's load method disables is offered to no browser, and a post of it
    # runs nothing.
    Row("a browser's first page", "GET / HTTP/1.0", status=302,
        capture={"context": r"%23%23(\d+\.\d+)"}),
    Row("a form whose load method disables a button", "GET /KZmenu/1-1-1/%23%23{context} HTTP/1.0",
        status=200, body='Name="KZVar.bSecret" Value="Secret" disabled',
        capture={"form": r'Action="([^"]+)"'}),
    Row("a post of the disabled button", post("{form}", "KZField-1-2=&KZVar.bSecret=Secret")),
    Row("its method did not run", "GET /KZAction/Pressed HTTP/1.0", body="not pressed"),
]
