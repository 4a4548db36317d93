# A record opened from a list in a browser shows the records that its automatic relations give, as
# it does on the desktop.
from raw_http import Row

APPLICATION = "relations"

ROWS = [
    Row("a browser's first page", "GET / HTTP/1.0", status=302,
        capture={"context": r"%23%23(\d+\.\d+)"}),
    Row("the list of jobs", "GET /KZmenu/1-1-1/%23%23{context} HTTP/1.0", status=200,
        body="KZdisprec/1/", capture={"list": r"KZdisprec/1/%23%23(\d+\.\d+)"}),
    Row("the second job, with its client's company", "GET /KZdisprec/1/%23%23{list} HTTP/1.0",
        status=200, body=['Value="C2"', 'Value="Company of C2"'], absent="Company of C1",
        capture={"form": r'[Aa]ction="([^"]+)"'}),
    Row("the job cancelled, back to the list", "POST {form} HTTP/1.0\nContent-Type: application/x-www-form-urlencoded\n"
        "Content-Length: {length}\n\nKZVar.bCancel=Cancel", status=200,
        capture={"list": r"KZdisprec/2/%23%23(\d+\.\d+)"}),
    Row("the third job, with the first client's company", "GET /KZdisprec/2/%23%23{list} HTTP/1.0",
        status=200, body=['Value="C1"', 'Value="Company of C1"'], absent="Company of C3"),
]
