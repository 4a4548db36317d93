# Protects a copied sample with a password for the designer, which kzbuild reads from
# KZ_TRIAL_DESIGNER_PASSWORD, and gives it an administrator without one, who is let in at the
# opening: the trial then looks after the users of the order book as its administrator.
file(READ ${SETTINGS} settings)
set(designer "{name: Designer, password variable: KZ_TRIAL_DESIGNER_PASSWORD}")
string(REPLACE "users: [{name: Designer}]" "users: [${designer}, {name: Administrator}]"
       settings "${settings}")
string(REPLACE "settings:\n" "settings:\n  default user: Administrator\n" settings "${settings}")
file(WRITE ${SETTINGS} "${settings}")
