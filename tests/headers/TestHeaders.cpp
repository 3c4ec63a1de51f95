// Compiles the Qt headers the test programs share, once; each test program takes the result.
