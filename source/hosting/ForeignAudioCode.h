#pragma once

// The framework's graph runs inside the host's block and is not ours: it
// takes each node's callback lock in every block, sizes its buffers anew in
// the first block after a change, and runs the hosted plug-in's own code.
// The real-time tests link a runtime that stops the process at the first
// lock or allocation in a marked section; while a StepOverForeignAudioCode
// lives, that runtime lets such code through, so the proof still covers the
// program's own code before and after it (the node of ours that the graph
// runs is proved on its own). Every other build lacks the runtime: the weak
// references are null and this does nothing; hidden, so that the plug-in
// never binds them to a runtime its host may carry.
extern "C" void __rtsan_off() __attribute__ ((weak, visibility ("hidden")));
extern "C" void __rtsan_on() __attribute__ ((weak, visibility ("hidden")));

class StepOverForeignAudioCode
{
public:
    StepOverForeignAudioCode() noexcept
    {
        if (__rtsan_off != nullptr)
            __rtsan_off();
    }

    ~StepOverForeignAudioCode()
    {
        if (__rtsan_on != nullptr)
            __rtsan_on();
    }

    StepOverForeignAudioCode (const StepOverForeignAudioCode&) = delete;
    StepOverForeignAudioCode& operator= (const StepOverForeignAudioCode&) = delete;
};
