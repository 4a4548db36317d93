// Gives the precompiled standard headers a target to belong to; see targets.cmake.
