#pragma once

#include <functional>

// Runs a function on the message thread after every other event handler of
// the event loop's turn in which it comes due.
//
// On Linux the framework's event loop takes the handlers of all ready file
// descriptors first and then calls them in the order of their numbers; one
// that deletes an object whose descriptor is also ready in that turn has
// that object's handler called afterwards on freed memory. The framework's
// VST3 run loop is such an object: it dies with the last hosted instance.
// A request made here is answered from a descriptor numbered above the ones
// plug-ins open, so everything it deletes has had its turn already.
class LastInTurnCall
{
public:
    explicit LastInTurnCall (std::function<void()> call);
    ~LastInTurnCall();

    // Message thread. Several requests before the call come due make one call.
    void request();

private:
    void drain();

    std::function<void()> call;
    int readEnd = -1, writeEnd = -1;
};
