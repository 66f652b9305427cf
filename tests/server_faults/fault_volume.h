// tests/server_faults/fault_volume.h
// What the storage-fault tests do to the server's disk and database from outside:
//   Volume   a small file system of the test's own (tmpfs of a given size, to fill up, or
//            an ext4 image on a loop device, to shut down as a failing disk would), with
//            the server's data folder inside it. Mounting needs root; the reason is kept
//            for the skip line where the machine cannot mount.
//   Locker   another process that holds the database's write lock for a while.
#pragma once

#include <fcntl.h>
#include <linux/types.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace faults {

// ext4's own "the disk went away" switch: every later read and write fails with EIO.
constexpr unsigned long kExt4Shutdown = _IOR('X', 125, __u32);
constexpr __u32 kShutdownNoLogFlush = 2;

class Volume {
public:
    // tmpfs of `bytes`; null with the reason when it cannot be mounted.
    static std::unique_ptr<Volume> tmpfs(size_t bytes, std::string& why) {
        auto v = std::unique_ptr<Volume>(new Volume());
        if (!v->make_mount_point(why)) return nullptr;
        const std::string opts = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", v->mount_.c_str(), "tmpfs", 0, opts.c_str()) != 0) {
            why = "cannot mount a tmpfs here: " + std::string(std::strerror(errno));
            return nullptr;
        }
        v->mounted_ = true;
        return v;
    }
    // An ext4 image of `bytes` on a loop device; null with the reason when it cannot be made.
    static std::unique_ptr<Volume> ext4(size_t bytes, std::string& why) {
        auto v = std::unique_ptr<Volume>(new Volume());
        if (!v->make_mount_point(why)) return nullptr;
        v->image_ = v->root_ / "disk.img";
        std::error_code ec;
        { std::ofstream(v->image_.string()); }
        std::filesystem::resize_file(v->image_, bytes, ec);
        if (ec || !run("mkfs.ext4 -q -F " + v->image_.string())) {
            why = "cannot make an ext4 image (mkfs.ext4)";
            return nullptr;
        }
        if (!v->remount(why)) return nullptr;
        return v;
    }
    ~Volume() {
        unmount();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    // The server's data folder inside the volume.
    std::filesystem::path data() const { return mount_ / "data"; }

    // Writes a filler file until the file system is full, then frees `leave` bytes of it.
    bool fill(size_t leave) {
        const int fd = ::open((mount_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        std::vector<char> chunk(64 * 1024, 'f');
        size_t total = 0;
        for (;;) {
            const ssize_t n = ::write(fd, chunk.data(), chunk.size());
            if (n <= 0) break;
            total += static_cast<size_t>(n);
        }
        for (;;) {   // the last bytes the chunks did not fit
            const ssize_t n = ::write(fd, chunk.data(), 1);
            if (n <= 0) break;
            total += 1;
        }
        const bool ok = ::ftruncate(fd, static_cast<off_t>(total > leave ? total - leave : 0)) == 0;
        ::fsync(fd);
        ::close(fd);
        return ok;
    }
    void unfill() {
        std::error_code ec;
        std::filesystem::remove(mount_ / "filler", ec);
    }

    // The ext4 volume fails: nothing more reaches or leaves the disk.
    bool shut_down() {
        const int fd = ::open(mount_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        __u32 flags = kShutdownNoLogFlush;
        const bool ok = ::ioctl(fd, kExt4Shutdown, &flags) == 0;
        ::close(fd);
        return ok;
    }
    // Mounts the ext4 image (again: after a shutdown, as a machine coming back would).
    bool remount(std::string& why) {
        unmount();
        if (!run("mount -o loop " + image_.string() + " " + mount_.string())) {
            why = "cannot mount an ext4 image on a loop device (mount -o loop)";
            return false;
        }
        mounted_ = true;
        return true;
    }

private:
    Volume() = default;
    static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

    bool make_mount_point(std::string& why) {
        if (::geteuid() != 0) {
            why = "mounting a file system needs root";
            return false;
        }
        char tmpl[] = "/tmp/planets-faults-XXXXXX";
        if (!::mkdtemp(tmpl)) {
            why = "no scratch folder";
            return false;
        }
        root_ = tmpl;
        mount_ = root_ / "mnt";
        std::filesystem::create_directory(mount_);
        return true;
    }
    void unmount() {
        if (!mounted_) return;
        // The server is gone by now, but the kernel may still be letting go of its files.
        bool done = false;
        for (int i = 0; i < 200 && !(done = ::umount2(mount_.c_str(), 0) == 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done) ::umount2(mount_.c_str(), MNT_DETACH);
        mounted_ = false;
    }

    std::filesystem::path root_, mount_, image_;
    bool mounted_ = false;
};

// Another process holding the write lock of the database (BEGIN IMMEDIATE) for `hold`;
// locked() is true once it holds it. The destructor waits for it to end.
class Locker {
public:
    Locker(const std::filesystem::path& db, std::chrono::milliseconds hold) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            sqlite3* h = nullptr;
            char ok = 0;
            if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
                ok = 1;
            (void)!::write(ready[1], &ok, 1);
            if (ok) std::this_thread::sleep_for(hold);
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(h);
            ::_exit(ok ? 0 : 1);
        }
        ::close(ready[1]);
        char ok = 0;
        locked_ = ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~Locker() { wait(); }
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;

    bool locked() const { return locked_; }
    // Waits until the lock is given back.
    void wait() {
        if (pid_ <= 0) return;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

} // namespace faults
