#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread is held to the permissions of files and
// folders as any user is, the superuser too (who passes them over by two
// capabilities, which are set aside and given back as it ends): a folder of
// mode 0555 may not be written, one of mode 0600 not searched. Capabilities
// are the thread's own, so nothing else of the process changes.
class PermissionsHeld {
public:
    PermissionsHeld()
    {
        if (::geteuid() != 0) {
            held_ = true;
            return;
        }
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
        held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        header_.pid = 0;
        dropped_ = held_ = ::syscall(SYS_capset, &header_, held) == 0;
    }
    ~PermissionsHeld()
    {
        header_.pid = 0;
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionsHeld(const PermissionsHeld&) = delete;
    PermissionsHeld& operator=(const PermissionsHeld&) = delete;

    // Whether permissions hold for this thread now; not where the system
    // would not set the capabilities aside.
    bool Held() const { return held_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
    bool held_ = false;
};
