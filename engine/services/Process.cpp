/*
 * Spawns a child with its standard input on /dev/null and its output on pipes, polls the pipes
 * until they end or the deadline passes, then reaps the child. Bytes read gather in a buffer per
 * stream, from which completed lines move to the result. The order matters: this process closes
 * its write ends before it reads, since a pipe ends only when no writer is left, and it empties
 * the pipes before the blocking wait, since a child facing a full pipe could not go on to exit.
 */
#include "engine/services/Process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

// Closes whatever it still holds, so that no early return leaks a descriptor.
struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    // Run closes by hand and the destructor closes again, so -1 marks a closed descriptor. Closing
    // the same number twice could hit a descriptor another thread had just been given.
    void Close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

struct Pipe {
    Fd read, write;
    bool Open() {
        int fds[2];
        // Close-on-exec keeps these descriptors out of programs that other threads spawn
        // meanwhile; a stray copy of a write end would hold off the end of the stream. The copies
        // dup2 makes for the child do not carry the flag.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read.fd = fds[0];
        write.fd = fds[1];
        return true;
    }
};

// Ties the release of the spawn actions to the scope, so that the early returns in Run free them
// too.
struct Actions {
    posix_spawn_file_actions_t value;
    Actions() { posix_spawn_file_actions_init(&value); }
    ~Actions() { posix_spawn_file_actions_destroy(&value); }
};

struct Attributes {
    posix_spawnattr_t value;
    Attributes() { posix_spawnattr_init(&value); }
    ~Attributes() { posix_spawnattr_destroy(&value); }
};

std::vector<std::string> BuildEnvironment(const ProcessOptions& options) {
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text(*entry);
        bool replaced = false;
        // The name must be followed directly by '=': for the name PATH, "PATH=/bin" is dropped and
        // "PATHEXT=x" stays.
        for (auto& [name, value] : options.environment)
            if (text.size() > name.size() && text.compare(0, name.size(), name) == 0 &&
                text[name.size()] == '=')
                replaced = true;
        if (!replaced)
            env.push_back(std::move(text));
    }
    // A name given twice takes its later value, as setting the variables one after the other would.
    for (std::size_t i = 0; i < options.environment.size(); ++i) {
        // With the pairs A=1, B=2, A=3 the first is skipped, and B=2 and A=3 are added.
        const auto& [name, value] = options.environment[i];
        bool later = false;
        for (std::size_t j = i + 1; j < options.environment.size(); ++j)
            later = later || options.environment[j].first == name;
        if (!later)
            env.push_back(name + "=" + value);
    }
    return env;
}

// Splits completed lines off the stream's buffer into the result.
void TakeLines(std::string& buffer, ProcessStream stream, ProcessResult& result, bool atEnd) {
    std::string& text = stream == ProcessStream::Output ? result.output : result.errorOutput;
    // With "ab\ncd" in the buffer, "ab" becomes a line, the text gains "ab\n", and "cd" stays
    // until more bytes arrive.
    size_t start = 0;
    for (size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1) {
        result.lines.push_back({stream, buffer.substr(start, nl - start)});
        text.append(buffer, start, nl + 1 - start);
    }
    buffer.erase(0, start);
    // The unfinished rest counts as a line and gets the break it lacks. The buffer is empty
    // afterwards, so a second call at the end adds nothing, which Run relies on.
    if (atEnd && !buffer.empty()) {
        result.lines.push_back({stream, buffer});
        text += buffer + "\n";
        buffer.clear();
    }
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace

ProcessResult Process::Run(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                           const ProcessOptions& options) {
    ProcessResult result;
    if (argv.empty() || argv[0].empty()) {
        result.error = "No program was given";
        return result;
    }
    Pipe out, err;
    // With captureErrors off, `err` stays at -1 and the read loop passes over it.
    if (!out.Open() || (options.captureErrors && !err.Open())) {
        result.error = ErrnoText(errno);
        return result;
    }
    Actions actions;
    posix_spawn_file_actions_addopen(&actions.value, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions.value, out.write.fd, STDOUT_FILENO);
    if (options.captureErrors)
        posix_spawn_file_actions_adddup2(&actions.value, err.write.fd, STDERR_FILENO);
    // Only the child changes folder; this process's current folder is shared by its threads and
    // stays as it is. A relative program path is then looked up from the new folder.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions.value, folder.c_str());
    // A group of its own, so that a time-out reaches the children it started too.
    Attributes attributes;
    posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETPGROUP);
    // Group 0 stands for a group numbered by the child's own pid, which is why kill(-pid) reaches
    // it.
    posix_spawnattr_setpgroup(&attributes.value, 0);

    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // Both arrays must end in a null pointer. They point into `argv` and `envText`, which have to
    // stay unchanged until the spawn call returns.
    args.push_back(nullptr);
    std::vector<std::string> envText = BuildEnvironment(options);
    std::vector<char*> env;
    for (std::string& entry : envText)
        env.push_back(entry.data());
    env.push_back(nullptr);

    pid_t pid = 0;
    int spawned =
        options.searchPath
            ? posix_spawnp(&pid, args[0], &actions.value, &attributes.value, args.data(), env.data())
            : posix_spawn(&pid, args[0], &actions.value, &attributes.value, args.data(), env.data());
    out.write.Close();
    err.write.Close();
    // The spawn calls return the error number instead of setting errno.
    if (spawned != 0) {
        result.error = ErrnoText(spawned);
        result.missingProgram = spawned == ENOENT;
        return result;
    }
    result.started = true;
    using Clock = std::chrono::steady_clock;
    const bool bounded = options.timeout.count() > 0;
    const Clock::time_point deadline = Clock::now() + options.timeout;

    std::string buffers[2];
    Fd* readers[2] = {&out.read, &err.read};
    char chunk[4096];
    // Both streams are polled together: reading one to its end first could leave the child blocked
    // on the other's full pipe.
    while (out.read.fd >= 0 || err.read.fd >= 0) {
        pollfd fds[2];
        int count = 0;
        int which[2];
        for (int i = 0; i < 2; ++i)
            if (readers[i]->fd >= 0) {
                fds[count] = {readers[i]->fd, POLLIN, 0};
                // Only open streams get a slot, so slots shift: once output has closed, slot 0 is
                // the error stream and which[0] is 1.
                which[count++] = i;
            }
        int wait = -1;
        if (bounded) {
            // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on zero waits. Past
            // the deadline the wait is held at 0, because a negative one would mean forever.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = int(std::max<long long>(left, 0));
        }
        const int ready = ::poll(fds, count, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            result.error = ErrnoText(errno);
            break;
        }
        if (ready == 0 && bounded && Clock::now() >= deadline) {
            // The whole group: a child's own children may hold the pipes, and would keep the reads
            // (and this run) going after the child itself was gone.
            ::kill(-pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        for (int k = 0; k < count; ++k) {
            // A hang-up without data still needs the read: its zero result is what closes the
            // stream.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            int i = which[k];
            ssize_t n = ::read(readers[i]->fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            auto stream = i == 0 ? ProcessStream::Output : ProcessStream::Error;
            if (n <= 0) {
                readers[i]->Close();
                TakeLines(buffers[i], stream, result, true);
                continue;
            }
            buffers[i].append(chunk, size_t(n));
            TakeLines(buffers[i], stream, result, false);
        }
    }
    // Should polling have failed while the program still writes, it now meets a broken pipe rather
    // than blocking on a full one during the wait.
    out.read.Close();
    err.read.Close();
    // Keeps a partial line left by a time-out or a failed poll. Streams that ended in the loop
    // have nothing left here.
    for (int i = 0; i < 2; ++i)
        TakeLines(buffers[i], i == 0 ? ProcessStream::Output : ProcessStream::Error, result, true);

    int status = 0;
    // Zero means not reaped yet. It stays so after a time-out or without a time limit, and leads
    // to the blocking wait.
    pid_t waited = 0;
    // A program may close its pipes and run on: the time-out still holds for the wait.
    while (bounded && !result.timedOut) {
        // waitpid takes no time limit, so a bounded run asks without blocking and sleeps 2 ms
        // between tries.
        waited = ::waitpid(pid, &status, WNOHANG);
        if (waited > 0 || (waited < 0 && errno != EINTR))
            break;
        if (Clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        ::usleep(2000);
    }
    while (waited == 0 || (waited < 0 && errno == EINTR))
        waited = ::waitpid(pid, &status, 0);
    if (waited < 0) {
        result.error = ErrnoText(errno);
        return result;
    }
    // A program ended by SIGKILL, signal 9, gives 137.
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitStatus = 128 + WTERMSIG(status);
    return result;
}

Background<ProcessResult> Process::Start(std::vector<std::string> argv, std::filesystem::path folder,
                                         ProcessOptions options) {
    // The lambda owns its arguments, since it may run after Start has returned.
    return RunInBackground<ProcessResult>(
        [argv = std::move(argv), folder = std::move(folder), options = std::move(options)] {
            return Run(argv, folder, options);
        });
}

} // namespace engine
