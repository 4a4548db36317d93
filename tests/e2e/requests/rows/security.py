# Requests that must not let one client spoil what others get, nor reach further than a browser
# may.
from raw_http import Row

POST = "POST {url} HTTP/1.0\nContent-Type: application/x-www-form-urlencoded\n" \
       "Content-Length: {length}\n\n{body}"


def post(url, body):
    return POST.replace("{url}", url).replace("{body}", body)


ROWS = [
    # A post that makes its method fail leaves no error behind for the next client of the process.
    Row("posts whose method fails", post("/KZAction/Greet/x", "$x=1"), together=16),
    Row("methods by URL still run after them", "GET /KZAction/Greet/World HTTP/1.0", times=20,
        status=200, body="Hello"),
    # Nor anything else of what a client's post set.
    Row("a post that sets a variable", post("/KZCgi/form", "vText=secret"), body="secret"),
    Row("the next client's page", "GET /KZCgi/form HTTP/1.0", times=3, body="<P>|</P>",
        absent="secret"),
]
