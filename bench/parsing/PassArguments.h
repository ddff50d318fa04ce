#pragma once

#include <cstdlib>
#include <cstring>
#include <QString>

// The "--name value" arguments of a benchmark's command line.
class PassArguments {
public:
    PassArguments(int argc, char **argv) : m_argc(argc), m_argv(argv) {}

    // The value after `name`, or nullptr when it is not given.
    const char *text(const char *name) const
    {
        for (int i = 1; i + 1 < m_argc; i += 2) {
            if (std::strcmp(m_argv[i], name) == 0)
                return m_argv[i + 1];
        }
        return nullptr;
    }
    long number(const char *name, long fallback) const
    {
        const char *value = text(name);
        return value ? std::strtol(value, nullptr, 10) : fallback;
    }
    QString path(const char *name) const
    {
        const char *value = text(name);
        return value ? QString::fromLocal8Bit(value) : QString();
    }

private:
    int m_argc;
    char **m_argv;
};
