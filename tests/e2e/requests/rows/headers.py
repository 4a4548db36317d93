# The header of a reply is the server's: what a method or a URL adds never makes a second line of
# the server's own, nor bytes that are no header's. And the header of a request is read one way
# only.
from raw_http import Row

ROWS = [
    Row("a method's extra lines", "GET /KZAction/Headers HTTP/1.0", status=200,
        headers={"X-Made-By": "a method", "Content-Type": "text/html", "X-Accent": None,
                 "not a header line": None},
        body="with headers"),
    # Nor does a type that a method takes from the URL.
    Row("a method's reply of a type of its own", "GET /KZAction/Typed/text/csv HTTP/1.0",
        status=200, headers={"Content-Type": "text/csv"}, body="typed"),
    Row("a method's reply of a type with a line end",
        "GET /KZAction/Typed/text/plain%0D%0ASet-Cookie:%20x=1 HTTP/1.0", status=200,
        headers={"Set-Cookie": None, "Content-Type": "application/octet-stream"}, body="typed"),
    Row("a redirection to a name beyond ASCII", "GET /KZAction/Redirect HTTP/1.0", status=302,
        headers={"Location": "/KZBin/caf%E9.html"}),
    Row("two lengths of a post that differ",
        "POST /KZCgi/form HTTP/1.0\nContent-Length: 9\nContent-Length: 20\n\nvText=abc", status=400),
    Row("the same length twice",
        "POST /KZCgi/form HTTP/1.0\nContent-Length: 9\nContent-Length: 9\n\nvText=abc",
        status=200, body="<P>abc|</P>"),
    Row("a request line without a version", "GET /", status=400),
    Row("a request line with something else for a version", "GET / FTP/1.0", status=400),
    Row("a request line with a version of the future", "GET /KZBlank HTTP/2.0", status=505),
    Row("a version in lower case", "GET /KZBlank http/1.0", status=400),
    Row("a version of the present", "GET /KZBlank HTTP/1.1", status=200),
    Row("no context was started for them", "GET /KZStats HTTP/1.0", status=200,
        body="contexts started: 0"),
]
