// Lets a module without sources yet still configure.
