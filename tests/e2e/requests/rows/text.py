# Texts between the engine's characters and the pages' Western character set, which browsers
# read, and write, as windows-1252.
from raw_http import Row

POST = "POST /KZAction/Codes HTTP/1.0\nContent-Type: application/x-www-form-urlencoded\n" \
       "Content-Length: {length}\n\n"

ROWS = [
    # What the page's set lacks goes out as references to the characters themselves.
    Row("characters that the page's set lacks", "GET /KZAction/Symbols HTTP/1.0", status=200,
        body="<P>&#937;&#8800;&#960;&#8721; &#233;&#164;</P>"),
    # A post's bytes are windows-1252; a character that the engine has becomes the engine's own.
    Row("letters typed in a browser", POST + "vText=%E9%A4%C6%96", status=200,
        body="<P>142 219 174 208 </P>"),
    # A browser writes a character that the page's set lacks as a reference to it.
    Row("references to characters that the engine has", POST + "vText=%26%23937%3B%26%23x3C0%3B",
        status=200, body="<P>189 185 </P>"),
    Row("a reference that is no character's stays text", POST + "vText=%26%23x%3B%26%2337",
        status=200, body="<P>38 35 120 59 38 35 51 55 </P>"),
    # What the engine cannot hold is refused, naming the field, and nothing runs.
    Row("a character that the engine lacks", POST + "vText=%80", status=400, body="vText",
        absent="<P>"),
    # The field is named in the page's characters, as the browser wrote its name.
    Row("a field of a name beyond ASCII with a character that the engine lacks",
        POST + "vCaf%E9=%80", status=400, body=b"vCaf\xe9", absent="<P>"),
    Row("a reference to a character that the engine lacks", POST + "vText=a%26%23128512%3Bb",
        status=400, body="vText", absent="<P>"),
    Row("a multipart text with a character that the engine lacks",
        "POST /KZAction/Codes HTTP/1.0\nContent-Type: multipart/form-data; boundary=B\n"
        "Content-Length: {length}\n\n"
        "--B\r\nContent-Disposition: form-data; name=\"vText\"\r\n\r\n&#321;\r\n--B--\r\n",
        status=400, body="vText"),
    # So is a form's field, as a refused typing is.
    Row("a browser's first page", "GET / HTTP/1.0", status=302,
        capture={"context": r"%23%23(\d+\.\d+)"}),
    Row("a form", "GET /KZmenu/1-1-1/%23%23{context} HTTP/1.0", status=200,
        capture={"form": r'Action="([^"]+)"'}),
    Row("a field posted with a character that the engine lacks",
        "POST {form} HTTP/1.0\nContent-Type: application/x-www-form-urlencoded\n"
        "Content-Length: {length}\n\nKZField-1-2=a%26%23128512%3B&KZVar.bOK=Save",
        status=200, body="Text holds a character that cannot be stored"),
]


ROWS += [
    # A typed address is escaped as UTF-8, the program's own links in the page's set.
    Row("a typed address", "GET /KZAction/Greet/Zo%C3%AB HTTP/1.0", status=200,
        body="<P>Hello &#60;/Zo&#235;&#62;</P>"),
    Row("an address of the page's set", "GET /KZAction/Greet/Zo%EB HTTP/1.0", status=200,
        body="<P>Hello &#60;/Zo&#235;&#62;</P>"),
    Row("a typed query", "GET /KZAction/Greet/Zo%EB?Zo%C3%AB HTTP/1.0", status=200,
        body="<P>Hello &#60;/Zo&#235;?Zo&#235;&#62;</P>"),
    # What the engine cannot hold is refused, as a post of it is.
    Row("an address with a character that the engine lacks", "GET /KZAction/Greet/%C5%81 HTTP/1.0",
        status=400, body="/KZAction/Greet/%C5%81", absent="<P>"),
]
