# Turns the web server of a copied application's settings off, so that a trial on it opens no port.
file(READ ${SETTINGS} settings)
string(REPLACE "start web server: true" "start web server: false" settings "${settings}")
file(WRITE ${SETTINGS} "${settings}")
