// Runs a fuzz target without libFuzzer: every file named on the command line, then a series of
// pseudo-random inputs built around the protocol's own bytes, so that the target's checks run in the
// ordinary test suite on any compiler.
// Usage: TARGET_run [-runs=N] [FILE...]   (N generated inputs after the files; 1000 by default)

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()),
                           static_cast<size_t>(input.size()));
}

} // namespace

int main(int argc, char** argv)
{
    int files = 0;
    int runs = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::atoi(argv[i] + 6);
            continue;
        }
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (file.open(QIODevice::ReadOnly)) {
            Run(file.readAll());
            ++files;
        }
    }
    // Bytes that steer the parsers into their interesting paths.
    static const char Alphabet[] = {0x00,       0x02, 0x03, 0x04, 0x06, 0x09, 0x0A,       0x0D,
                                    0x11,       0x30, 'G',  'D',  'A',  0x7F, char(0x80), char(0xFF),
                                    char(0xA7), 'L',  'O',  'S',  '=',  '_',  '1'};
    std::mt19937 random(20261212);
    for (int run = 0; run < runs; ++run) {
        const int size = static_cast<int>(random() % 1400);
        QByteArray input(size, '\0');
        for (char& c : input)
            c = (random() % 3 == 0) ? static_cast<char>(random()) : Alphabet[random() % sizeof Alphabet];
        Run(input);
    }
    std::printf("%d files, %d generated inputs: no fault\n", files, runs);
    return 0;
}
