// Peak memory of loading a 50 MB CSV file into a full 1,000 x 100 sheet.
// Each load runs in a child process, whose peak resident size the parent
// reads when it ends; a child that only sizes the sheet gives the baseline.
//   scripts/bench.sh datasheet_memory
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "datasheet/DataSheet.h"

namespace {

using tarvix::DataSheet;

constexpr qint64 kFileBytes = 50LL * 1024 * 1024;
constexpr int kFileColumns = 200;

// Rows of kFileColumns fields, more rows and columns than the sheet keeps.
bool writeCsv(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray row;
  for (int row_number = 1; file.size() < kFileBytes; ++row_number) {
    row.clear();
    for (int c = 1; c <= kFileColumns; ++c) {
      row += QByteArray::number(row_number * 1000 + c * 7);
      row += c % 10 == 0 ? QByteArray(",\"a, b\"") : QByteArray();
      row += c == kFileColumns ? "\r\n" : ",";
    }
    if (file.write(row) != row.size()) return false;
  }
  return true;
}

// Runs this program again with the arguments; its peak resident size in KiB.
long childPeakKiB(char* self, const char* mode, const char* file) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(self, self, mode, file, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

int child(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  DataSheet sheet;
  sheet.ResizeTable(DataSheet::kMaxRows, DataSheet::kMaxColumns);
  if (std::strcmp(argv[1], "--load") == 0 && !sheet.LoadFile(QString::fromLocal8Bit(argv[2]))) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return child(argc, argv);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("big.csv"));
  if (!writeCsv(file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return 1;
  }
  const QByteArray path = QFile::encodeName(file);
  const long baseline = childPeakKiB(argv[0], "--empty", path.constData());
  const long loaded = childPeakKiB(argv[0], "--load", path.constData());
  if (baseline < 0 || loaded < 0) {
    std::fprintf(stderr, "a child run failed\n");
    return 1;
  }
  std::printf("CSV file: %.1f MB, %d columns a row; sheet %d x %d\n", QFile(file).size() / 1048576.0, kFileColumns,
              DataSheet::kMaxRows, DataSheet::kMaxColumns);
  std::printf("peak memory, empty sheet:  %8.1f MB\n", baseline / 1024.0);
  std::printf("peak memory, after load:   %8.1f MB\n", loaded / 1024.0);
  std::printf("added by the load:         %8.1f MB\n", (loaded - baseline) / 1024.0);
  return 0;
}
