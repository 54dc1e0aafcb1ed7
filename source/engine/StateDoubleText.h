#pragma once

#include <string>

// The text the framework's XML writer gives a double attribute (and "nan" or
// "-nan" for NaN, as the state writes it), made without the framework's
// stream per number: saving a large sketch formats millions of them. The
// bytes must match exactly, since stored states hold them.
class StateDoubleText
{
public:
    static void append (std::string& out, double value);
};
