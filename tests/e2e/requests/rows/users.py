# An application whose designer has a password: nothing of the structure runs for a browser that
# has not given a user's name and password, and a post that is refused leaves nothing behind.
import base64

from raw_http import Row

APPLICATION = "users"
PASSWORD = "r4w-requests"
ENVIRONMENT = {"KZ_REQUESTS_DESIGNER_PASSWORD": PASSWORD}


def authorization(user, password):
    return "Authorization: Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()


DESIGNER = authorization("Designer", PASSWORD)

ROWS = [
    Row("a method without a log-in", "GET /KZAction/Greet/World HTTP/1.0", status=401,
        headers={"WWW-Authenticate": "Basic realm="}, absent="Hello"),
    Row("a wrong password", "GET /KZAction/Greet/World HTTP/1.0\n" +
        authorization("Designer", "wrong"), status=401, absent="Hello"),
    Row("a user who is not there", "GET /KZAction/Greet/World HTTP/1.0\n" +
        authorization("Nobody", PASSWORD), status=401, absent="Hello"),
    Row("the statistics without a log-in", "GET /KZStats HTTP/1.0", status=401),
    Row("an anonymous post", "POST /KZCgi/form HTTP/1.0\nContent-Length: {length}\n\n"
        "vText=planted", status=401),
    Row("a context for a browser without a log-in", "GET / HTTP/1.0", status=401),
    # A prefix that needs no log-in leads to no command that does.
    Row("a method behind a file prefix", "GET /KZBinKZMethod/Greet/x HTTP/1.0", absent="Hello"),
    Row("an action behind the blank page", "GET /KZBlankKZACTION/Greet/x HTTP/1.0",
        absent="Hello"),
    Row("the designer's post", "POST /KZCgi/form HTTP/1.0\n" + DESIGNER +
        "\nContent-Length: {length}\n\nvFile=mine", status=200, body="<P>|mine</P>",
        absent="planted"),
    Row("the designer's method", "GET /KZAction/Greet/World HTTP/1.0\n" + DESIGNER,
        status=200, body="Hello &#60;/World&#62;"),
]

ROWS += [
    # The pooled processes that served the designer keep nothing of the log-in for the next client.
    Row("the designer's methods at once", "GET /KZAction/Greet/World HTTP/1.0\n" + DESIGNER,
        together=8, status=200),
    Row("methods without a log-in after them", "GET /KZAction/Greet/World HTTP/1.0", times=12,
        status=401, absent="Hello"),
    Row("posts without a log-in after them", "POST /KZCgi/form HTTP/1.0\nContent-Length: {length}"
        "\n\nvText=planted", times=12, status=401),
]
