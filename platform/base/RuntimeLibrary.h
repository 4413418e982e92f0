// A shared library opened while the program runs rather than linked, so that a run
// that never needs it does not load it (and all it depends on) before main.
// Opened for the rest of the process: never closed.
#pragma once

namespace platform {

class RuntimeLibrary {
public:
    // `who` names the user in the log lines.
    RuntimeLibrary(const char* fileName, const char* who);
    bool isOpen() const { return handle_ != nullptr; }  // false: logged why

    // Points `function` at the library's function `name`; false, logged, when missing.
    template <class Function>
    bool find(Function& function, const char* name) const {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name) const;

    const char* fileName_;
    const char* who_;
    void* handle_ = nullptr;
};

// A table of a library's functions, filled by `fill` on the first call from any
// thread and kept for the process; null when filling failed (it logged why).
template <class Table, bool (*fill)(Table&)>
const Table* loadOnce() {
    static Table table;
    static const Table* loaded = fill(table) ? &table : nullptr;
    return loaded;
}

}  // namespace platform
