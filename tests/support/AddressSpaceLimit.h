#pragma once
// A limit on the memory this process may map: `margin` bytes above what it maps now. A larger
// block (a record arena's) is refused, as on a machine out of memory; the sanitizers' heaps
// live in ranges mapped beforehand and keep working.
#include <sys/resource.h>

#include <fstream>
#include <string>

namespace testsupport {

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t margin)
    {
        getrlimit(RLIMIT_AS, &old_);
        rlimit small = old_;
        small.rlim_cur = MappedBytes() + margin;
        setrlimit(RLIMIT_AS, &small);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &old_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    static rlim_t MappedBytes()
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                return rlim_t(std::stoull(line.substr(7))) * 1024;
        return RLIM_INFINITY;
    }

    rlimit old_ {};
};

} // namespace testsupport
