# Browsers that come and do not go: the connections they hold open must not shut out the browsers
# that come after them, nor can a crowd of new browsers throw out one that was used a moment ago.
from raw_http import Row

MOST_CONTEXTS = 64
ROWS = []

# Each browser goes past its opening pages, then leaves its context idle.
for browser in range(MOST_CONTEXTS):
    ROWS += [
        Row(f"browser {browser}: its first page", "GET / HTTP/1.0", status=302,
            capture={"context": r"%23%23(\d+\.\d+)"}),
        Row(f"browser {browser}: its home page", "GET /KZHome/%23%23{context} HTTP/1.0",
            status=200),
        Row(f"browser {browser}: its home page again", "GET /KZHome/%23%23{context} HTTP/1.0",
            status=200),
    ]

ROWS += [
    # Contexts that their browsers used a moment ago are kept; the new browser is told to come back.
    Row("a new browser while every context was used just now", "GET / HTTP/1.0", status=503,
        headers={"Retry-After": "", "Content-Type": "text/html"}, body="try again"),
    # A post is read before the answer, so that the browser gets it rather than a reset.
    Row("a new browser's post while every context was used just now",
        "POST / HTTP/1.0\nContent-Type: application/x-www-form-urlencoded\n"
        "Content-Length: {length}\n\nvText=" + "a" * 300000, status=503, body="try again",
        orderly=True),
    # Connections are counted apart from the contexts and the idle processes.
    Row("a request while many connections are silent", "GET /KZBlank HTTP/1.0", silent=192,
        status=200),
    # Beyond the connections served at once, the browser is told to come back.
    Row("a request beyond the connections served at once", "GET /KZBlank HTTP/1.0", silent=256,
        status=503, headers={"Retry-After": "", "Content-Type": "text/html"}, body="try again"),
    Row("the server serves again once they are gone", "GET /KZBlank HTTP/1.0", within=30,
        status=200),
]
