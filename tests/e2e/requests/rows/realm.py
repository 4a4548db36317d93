# A structure whose name goes beyond ASCII: the browser is still asked to log in with a header of
# printable ASCII that names it.
from raw_http import Row

APPLICATION = "users"
STRUCTURE = "Café & Co"
ENVIRONMENT = {"KZ_REQUESTS_DESIGNER_PASSWORD": "r4w-requests"}

ROWS = [
    Row("a log-in to a structure of a name beyond ASCII", "GET /KZAction/Greet/World HTTP/1.0",
        status=401, headers={"WWW-Authenticate": 'Basic realm="Caf&#233; &amp; Co'}),
]
