// A stand-in for the document converter, for the import's failure cases.
// It checks its command line like the real one would see it and then does
// what the environment asks (the import passes the tool's environment on):
//   TAVRIK_FAKE_STDERR_BYTES  this many bytes of diagnostics to stderr first
//   TAVRIK_FAKE_STDERR        written to stderr (after the bulk)
//   TAVRIK_FAKE_STDOUT        written to stdout
//   TAVRIK_FAKE_ECHO          set: stdin must be at its end; prints the
//                             document path and the working directory
//   TAVRIK_FAKE_EXIT          exit status (default 0)
//   TAVRIK_FAKE_SIGNAL        set: dies by SIGKILL instead of exiting
//   TAVRIK_FAKE_SLEEP_MS      sleeps this long before anything else
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

static const char *env(const char *name)
{
    return std::getenv(name);
}

static void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            std::exit(70);
        data += n;
        size -= size_t(n);
    }
}

int main(int argc, char **argv)
{
    if (argc != 4 || std::strcmp(argv[1], "-t") != 0 || std::strcmp(argv[2], "plain") != 0) {
        std::string line = "fake pandoc: unexpected command line:";
        for (int i = 1; i < argc; ++i)
            line += std::string(" [") + argv[i] + "]";
        line += "\n";
        writeAll(2, line.data(), line.size());
        return 64;
    }
    if (const char *ms = env("TAVRIK_FAKE_SLEEP_MS"))
        ::usleep(useconds_t(std::atol(ms)) * 1000);
    if (const char *bytes = env("TAVRIK_FAKE_STDERR_BYTES")) {
        const std::string line(79, 'w');
        size_t left = size_t(std::atol(bytes));
        while (left > 0) {
            std::string chunk = line + "\n";
            if (chunk.size() > left)
                chunk.resize(left);
            writeAll(2, chunk.data(), chunk.size());
            left -= chunk.size();
        }
    }
    if (const char *text = env("TAVRIK_FAKE_STDERR"))
        writeAll(2, text, std::strlen(text));
    if (const char *text = env("TAVRIK_FAKE_STDOUT"))
        writeAll(1, text, std::strlen(text));
    if (env("TAVRIK_FAKE_ECHO")) {
        char c;
        if (::read(0, &c, 1) != 0) {
            const char msg[] = "fake pandoc: standard input is not at its end\n";
            writeAll(2, msg, sizeof msg - 1);
            return 65;
        }
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return 66;
        const std::string out = std::string(argv[3]) + "\n\n" + cwd;
        writeAll(1, out.data(), out.size());
    }
    if (env("TAVRIK_FAKE_SIGNAL"))
        ::kill(::getpid(), SIGKILL);
    const char *code = env("TAVRIK_FAKE_EXIT");
    return code ? std::atoi(code) : 0;
}
