// Runs kalvestro-table's roc as a user would, on real files, folders, FIFOs and a full disk, and
// checks what it writes, leaves and says. The program is run with its arguments as raw bytes.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace kalvestro {
namespace {

namespace fs = std::filesystem;

struct Result {
  int status;  // the exit status, or 128 + the signal
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// No display, no platform, no runtime folder, no folder for temporaries, unless a case sets one.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
        name != "XDG_RUNTIME_DIR" && name != "TMPDIR" && name != "LANG" && name != "LANGUAGE" &&
        name != "LC_ALL") {
      env.push_back(variable);
    }
  }
  env.push_back("LC_ALL=C.UTF-8");
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

class Scratch {
 public:
  explicit Scratch(const fs::path& parent = fs::temp_directory_path()) {
    std::string name = (parent / "kalvestro-chart-test-XXXXXX").string();
    path_ = mkdtemp(name.data());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs program in folder; during, where given, is called with its process id while it runs.
Result RunTable(std::vector<std::string> arguments, const fs::path& folder,
                const std::vector<std::string>& extraEnv = {},
                const std::string& program = KALVESTRO_TABLE_PATH, bool stdoutClosed = false,
                const std::function<void(pid_t)>& during = {}) {
  Scratch streams;
  const fs::path out = streams.path() / "out";
  const fs::path err = streams.path() / "err";
  arguments.insert(arguments.begin(), program);
  std::vector<std::string> env = Environment(extraEnv);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(env);
  const pid_t child = fork();
  if (child == 0) {
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 ||
        chdir(folder.c_str()) != 0) {
      _exit(126);
    }
    close(outFd);
    close(errFd);
    if (stdoutClosed) {
      close(1);
    }
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (during) {
    during(child);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Slurp(out), Slurp(err)};
}

std::vector<std::string> Roc(const std::string& out) {
  return {"roc", "--pfa", "0.1,1,10",     "--bw",  "1000", "--rc",
          "10",  "--snr", "-30:-10:0.05", "--out", out};
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

// What each kind of file starts with.
std::string SignatureOf(const std::string& kind) {
  return kind == "svg" ? "<?xml" : kind == "png" ? "\x89PNG\r\n\x1a\n" : "%PDF-";
}

class ChartFileTest : public testing::TestWithParam<std::string> {};

// QT_QPA_PLATFORM naming a platform that cannot start (xcb with no display) and no
// XDG_RUNTIME_DIR: charts are drawn offscreen regardless, and Qt says nothing, even where its
// warnings would be fatal.
TEST_P(ChartFileTest, IsWrittenWholeOffscreenWithNothingOnStderr) {
  Scratch folder;
  const std::string name = "roc." + GetParam();
  const Result result =
      RunTable(Roc(name), folder.path(), {"QT_QPA_PLATFORM=xcb", "QT_FATAL_WARNINGS=1"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{name});
  const std::string bytes = Slurp(folder.path() / name);
  EXPECT_TRUE(bytes.starts_with(SignatureOf(GetParam()))) << bytes.substr(0, 16);
  EXPECT_GT(bytes.size(), 10'000u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartFileTest, testing::Values("svg", "png", "pdf"));

// A tmpfs of a few KiB mounted for the test, nearly full: the chart cannot fit.
class FullDisk {
 public:
  FullDisk() {
    if (mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") != 0) {
      reason_ = std::string("cannot mount a tmpfs (the test needs root): ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~FullDisk() {
    if (mounted_) {
      umount(folder_.path().c_str());
    }
  }
  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const fs::path& path() const { return folder_.path(); }

 private:
  Scratch folder_;
  bool mounted_ = false;
  std::string reason_;
};

TEST_P(ChartFileTest, OnAFullDiskFailsInOneLineAndLeavesTheOldFileAsItWas) {
  FullDisk disk;
  ASSERT_TRUE(disk.mounted()) << disk.reason();
  const std::string name = "roc." + GetParam();
  const std::string old = "the chart of yesterday\n";
  std::ofstream(disk.path() / name, std::ios::binary) << old;
  // Fill what is left but a little, so that a few bytes still go in before the disk is full.
  std::ofstream filler(disk.path() / "filler", std::ios::binary);
  filler << std::string(10'000, 'x');
  filler.close();
  const Result result = RunTable(Roc(name), disk.path());
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_TRUE(IsOneLine(result.err)) << result.err;
  EXPECT_NE(result.err.find("--out: cannot write"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Slurp(disk.path() / name), old);
  EXPECT_EQ(FilesIn(disk.path()), (std::vector<std::string>{"filler", name}));
}

// A socket and a device of the test's own, so that a fault could never replace the system's.
void MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.native().size(), sizeof address.sun_path);
  std::copy(path.native().begin(), path.native().end(), address.sun_path);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  close(fd);
}

TEST(ChartTargetTest, AFifoAFolderOrADeviceIsRefusedAndLeftAsItIs) {
  Scratch folder;
  ASSERT_EQ(mkfifo((folder.path() / "fifo.svg").c_str(), 0600), 0);
  fs::create_directory(folder.path() / "folder.png");
  MakeSocket(folder.path() / "socket.svg");
  // Only root may make a device; CI runs as root.
  ASSERT_EQ(mknod((folder.path() / "null.pdf").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
      << "cannot make a device (the test needs root): " << std::strerror(errno);
  fs::create_symlink("null.pdf", folder.path() / "link.png");
  for (const char* name : {"fifo.svg", "folder.png", "socket.svg", "null.pdf", "link.png"}) {
    const Result result = RunTable(Roc(name), folder.path());
    EXPECT_EQ(result.status, 2) << name;
    EXPECT_TRUE(IsOneLine(result.err)) << result.err;
    EXPECT_TRUE(result.err.starts_with("kalvestro-table: --out: '")) << result.err;
  }
  EXPECT_TRUE(fs::is_fifo(folder.path() / "fifo.svg"));
  EXPECT_TRUE(fs::is_directory(folder.path() / "folder.png"));
  EXPECT_TRUE(fs::is_empty(folder.path() / "folder.png"));
  EXPECT_TRUE(fs::is_character_file(folder.path() / "null.pdf"));
  EXPECT_TRUE(fs::is_socket(folder.path() / "socket.svg"));
  EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"fifo.svg", "folder.png", "link.png",
                                                              "null.pdf", "socket.svg"}));
}

TEST(ChartTargetTest, AnExistingFileKeepsItsModeAndALinkKeepsLeadingToIt) {
  Scratch folder;
  const fs::path readOnly = folder.path() / "read-only.svg";
  const fs::path shared = folder.path() / "shared.png";
  std::ofstream(readOnly) << "old";
  std::ofstream(shared) << "old";
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0664), 0);
  fs::create_symlink("shared.png", folder.path() / "link.png");
  const bool root = geteuid() == 0;
  const Result written = RunTable(Roc("read-only.svg"), folder.path());
  // Only root may write over a read-only file; anyone else is told so.
  EXPECT_EQ(written.status, root ? 0 : 1) << written.err;
  EXPECT_EQ(RunTable(Roc("link.png"), folder.path()).status, 0);
  struct stat info {};
  ASSERT_EQ(stat(readOnly.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  ASSERT_EQ(stat(shared.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.png"));
  EXPECT_TRUE(Slurp(shared).starts_with(SignatureOf("png")));
  if (root) {
    EXPECT_TRUE(Slurp(readOnly).starts_with(SignatureOf("svg")));
  }
  EXPECT_EQ(FilesIn(folder.path()),
            (std::vector<std::string>{"link.png", "read-only.svg", "shared.png"}));
}

TEST(ChartTargetTest, ADanglingLinkIsWrittenThroughAndALoopIsRefused) {
  Scratch folder;
  fs::create_symlink("drawn.svg", folder.path() / "dangling.svg");
  fs::create_symlink("missing/drawn.svg", folder.path() / "nowhere.svg");
  fs::create_symlink("loop-b.svg", folder.path() / "loop-a.svg");
  fs::create_symlink("loop-a.svg", folder.path() / "loop-b.svg");
  const Result dangling = RunTable(Roc("dangling.svg"), folder.path());
  EXPECT_EQ(dangling.status, 0) << dangling.err;
  EXPECT_TRUE(fs::is_symlink(folder.path() / "dangling.svg"));
  EXPECT_TRUE(Slurp(folder.path() / "drawn.svg").starts_with(SignatureOf("svg")));
  const Result nowhere = RunTable(Roc("nowhere.svg"), folder.path());
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_EQ(nowhere.err,
            "kalvestro-table: --out: 'nowhere.svg' is a link to './missing/drawn.svg', whose "
            "folder does not exist\n");
  const Result loop = RunTable(Roc("loop-a.svg"), folder.path());
  EXPECT_EQ(loop.status, 2);
  EXPECT_TRUE(IsOneLine(loop.err)) << loop.err;
  EXPECT_NE(loop.err.find("a loop of links"), std::string::npos) << loop.err;
  EXPECT_EQ(FilesIn(folder.path()),
            (std::vector<std::string>{"dangling.svg", "drawn.svg", "loop-a.svg", "loop-b.svg",
                                      "nowhere.svg"}));
}

// kalvestro-table and its drawing, copied where anyone may run them: the build folder may lie in
// a folder only its owner may enter (a private home, a checkout in a mktemp -d folder).
class ProgramForAnyone {
 public:
  ProgramForAnyone() {
    chmod(folder_.path().c_str(), 0755);
    const fs::path plugin = KALVESTRO_CHART_PLUGIN_PATH;
    fs::copy_file(KALVESTRO_TABLE_PATH, program());
    fs::copy_file(plugin, folder_.path() / plugin.filename());
  }
  std::string program() const { return folder_.path() / "kalvestro-table"; }

 private:
  Scratch folder_;
};

// The program run as nobody when the test runs as root, who writes anywhere; as itself else.
Result RunAsNobody(std::vector<std::string> arguments, const fs::path& folder) {
  if (geteuid() != 0) {
    return RunTable(arguments, folder);
  }
  const ProgramForAnyone copy;
  arguments.insert(arguments.begin(),
                   {"--reuid=65534", "--regid=65534", "--clear-groups", "--", copy.program()});
  return RunTable(arguments, folder, {}, "/usr/bin/setpriv");
}

// A file anyone may write, in a folder only root may: the folder is what refuses, and the
// message says so. Root writes anywhere, so as root the program runs as nobody.
TEST(ChartTargetTest, AWritableFileInAReadOnlyFolderNamesTheFolder) {
  Scratch scratch;
  const fs::path folder = scratch.path() / "read-only";
  fs::create_directory(folder);
  std::ofstream(folder / "chart.svg") << "old";
  ASSERT_EQ(chmod((folder / "chart.svg").c_str(), 0666), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
  const Result result = RunAsNobody(Roc("read-only/chart.svg"), scratch.path());
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_TRUE(IsOneLine(result.err)) << result.err;
  EXPECT_TRUE(
      result.err.starts_with("kalvestro-table: --out: cannot write 'read-only/chart.svg': "
                             "its folder '" +
                             fs::canonical(folder).string() + "' takes no new file"))
      << result.err;
  EXPECT_EQ(Slurp(folder / "chart.svg"), "old");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"chart.svg"});
  chmod(folder.c_str(), 0755);
}

// Who else may read or write a file stays as it was when the file is replaced: its access list
// (whose mask the mode's group bits are) and its other extended attributes go to the new file.
TEST(ChartTargetTest, AReplacedFileKeepsItsAccessListAndExtendedAttributes) {
  ASSERT_TRUE(fs::exists("/usr/bin/setfacl") && fs::exists("/usr/bin/setfattr"))
      << "the test needs setfacl and setfattr (packages acl and attr)";
  // A file with an access list and an attribute, in the temporary folder or else in the test's.
  const auto marked = [](const fs::path& parent) {
    auto folder = std::make_unique<Scratch>(parent);
    const fs::path chart = folder->path() / "chart.svg";
    std::ofstream(chart) << "old";
    EXPECT_EQ(chmod(chart.c_str(), 0640), 0);
    if (const group* users = getgrnam("users"); users != nullptr && geteuid() == 0) {
      EXPECT_EQ(chown(chart.c_str(), 0, users->gr_gid), 0);
    }
    const bool acl =
        RunTable({"-m", "u:daemon:rw", "chart.svg"}, folder->path(), {}, "/usr/bin/setfacl")
            .status == 0;
    const bool attribute = RunTable({"-n", "user.survey", "-v", "north 7", "chart.svg"},
                                    folder->path(), {}, "/usr/bin/setfattr")
                               .status == 0;
    return acl && attribute ? std::move(folder) : nullptr;
  };
  std::unique_ptr<Scratch> scratch = marked(fs::temp_directory_path());
  if (!scratch) {
    scratch = marked(fs::current_path());
  }
  if (!scratch) {
    GTEST_SKIP() << "neither the temporary folder's filesystem nor the test folder's takes an "
                    "access list and a user attribute";
  }
  const Scratch& folder = *scratch;
  const auto attributes = [&folder] {
    const Result list =
        RunTable({"-d", "-m", "-", "chart.svg"}, folder.path(), {}, "/usr/bin/getfattr");
    return list.out + list.err;
  };
  const auto accessList = [&folder] {
    const Result list = RunTable({"chart.svg"}, folder.path(), {}, "/usr/bin/getfacl");
    return list.out + list.err;
  };
  const std::string attributesBefore = attributes();
  const std::string accessListBefore = accessList();
  ASSERT_NE(accessListBefore.find("user:daemon:rw-"), std::string::npos) << accessListBefore;
  ASSERT_NE(attributesBefore.find("user.survey=\"north 7\""), std::string::npos)
      << attributesBefore;
  struct stat before {};
  ASSERT_EQ(stat((folder.path() / "chart.svg").c_str(), &before), 0);

  const Result result = RunTable(Roc("chart.svg"), folder.path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Slurp(folder.path() / "chart.svg").starts_with(SignatureOf("svg")));
  EXPECT_EQ(accessList(), accessListBefore);
  EXPECT_EQ(attributes(), attributesBefore);
  struct stat after {};
  ASSERT_EQ(stat((folder.path() / "chart.svg").c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"chart.svg"});
}

// An attribute the new file cannot be given (file capabilities, which only root may set) keeps
// the old file, and the message names the attribute.
TEST(ChartTargetTest, AnAttributeTheNewFileCannotTakeKeepsTheOldFile) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "the test needs root, to give a file capabilities";
  }
  Scratch folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
  const fs::path chart = folder.path() / "chart.svg";
  std::ofstream(chart) << "old";
  ASSERT_EQ(chown(chart.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(chart.c_str(), 0666), 0);
  // Version 2 capabilities, effective: CAP_NET_RAW permitted.
  const Result capable = RunTable({"-n", "security.capability", "-v",
                                   "0x0100000200200000000000000000000000000000", "chart.svg"},
                                  folder.path(), {}, "/usr/bin/setfattr");
  ASSERT_EQ(capable.status, 0) << capable.err;
  const Result result = RunAsNobody(Roc("chart.svg"), folder.path());
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.err,
            "kalvestro-table: --out: cannot write 'chart.svg': cannot give the new file its "
            "extended attribute 'security.capability' (Operation not permitted), so the old file "
            "is kept\n");
  EXPECT_EQ(Slurp(chart), "old");
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"chart.svg"});
}

// A link to /dev/stdout leads to whatever standard output is, through /proc: a file appended to
// would be replaced by the chart, a pipe takes no file beside it. Both are refused before
// drawing, as a FIFO is, and standard output is left alone.
TEST(ChartTargetTest, ALinkThroughProcIsRefusedBeforeDrawing) {
  Scratch folder;
  fs::create_symlink("/dev/stdout", folder.path() / "so.svg");
  std::ofstream(folder.path() / "app.log") << "earlier lines\n";
  const std::string refusal =
      "kalvestro-table: --out: 'so.svg' leads through /proc to whatever the program has open "
      "there (as /dev/stdout does), not to a file to replace\n";
  std::vector<std::string> appended = {"-c", "exec \"$0\" \"$@\" >> app.log", KALVESTRO_TABLE_PATH};
  const std::vector<std::string> roc = Roc("so.svg");
  appended.insert(appended.end(), roc.begin(), roc.end());
  const Result toFile = RunTable(appended, folder.path(), {}, "/bin/sh");
  EXPECT_EQ(toFile.status, 2);
  EXPECT_EQ(toFile.err, refusal);
  EXPECT_EQ(Slurp(folder.path() / "app.log"), "earlier lines\n");
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "app.log"));

  std::vector<std::string> piped = {"-c", "\"$0\" \"$@\" | cat", KALVESTRO_TABLE_PATH};
  piped.insert(piped.end(), roc.begin(), roc.end());
  const Result toPipe = RunTable(piped, folder.path(), {}, "/bin/sh");
  EXPECT_EQ(toPipe.err, refusal);
  EXPECT_EQ(toPipe.out, "");
  for (const char* name : {"/dev/fd/1.svg", "/proc/self/fd/1.svg"}) {
    const Result direct = RunTable(Roc(name), folder.path());
    EXPECT_EQ(direct.status, 2) << name;
    EXPECT_NE(direct.err.find("leads through /proc"), std::string::npos) << direct.err;
  }
  EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"app.log", "so.svg"}));
}

// A path of PATH_MAX - 1 bytes, the longest the system takes, is written: the new file is made
// beside it by a name relative to its folder. One byte more, or a name of more than NAME_MAX
// between two slashes, is refused before drawing as too long, not as a missing folder.
TEST(ChartTargetTest, PathsUpToTheLongestTheSystemTakesAreWrittenLongerOnesRefused) {
  Scratch scratch;
  fs::path folder = scratch.path();
  const std::string part(200, 'f');
  while ((folder / part).native().size() + 1 + 20 < PATH_MAX - 1) {
    folder /= part;
  }
  fs::create_directories(folder);
  const std::size_t left = PATH_MAX - 1 - folder.native().size() - 1;
  const std::string longest = (folder / (std::string(left - 4, 'c') + ".svg")).native();
  ASSERT_EQ(longest.size(), static_cast<std::size_t>(PATH_MAX - 1));
  for (int run = 0; run < 2; ++run) {  // a new file, then one replaced
    const Result written = RunTable(Roc(longest), scratch.path());
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
  }
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{fs::path(longest).filename()});

  const std::string over = (folder / (std::string(left - 3, 'c') + ".svg")).native();
  const std::string longName = std::string(NAME_MAX - 3, 'n') + ".svg";
  for (const std::string& name : {over, longName}) {
    const Result refused = RunTable(Roc(name), scratch.path());
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(IsOneLine(refused.err)) << refused.err;
    EXPECT_NE(refused.err.find("' is too long a name: " + std::to_string(name.size()) + " bytes"),
              std::string::npos)
        << refused.err;
  }
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{fs::path(longest).filename()});
}

// A closed standard output is taken by no file of the program's: a table says it cannot be
// written, and a chart, which writes nothing there, is written.
TEST(StandardStreamsTest, AClosedStdoutIsSaidSoAndTakesNoFile) {
  Scratch folder;
  const Result table =
      RunTable({"detection", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-20"},
               folder.path(), {}, KALVESTRO_TABLE_PATH, true);
  EXPECT_EQ(table.status, 1);
  EXPECT_EQ(table.err,
            "kalvestro-table: cannot write the output: standard output is not open for writing\n");
  const Result help = RunTable({"--help"}, folder.path(), {}, KALVESTRO_TABLE_PATH, true);
  EXPECT_EQ(help.status, 1);
  const Result chart = RunTable(Roc("roc.svg"), folder.path(), {}, KALVESTRO_TABLE_PATH, true);
  EXPECT_EQ(chart.status, 0) << chart.err;
  EXPECT_EQ(chart.err, "");
  EXPECT_TRUE(Slurp(folder.path() / "roc.svg").starts_with(SignatureOf("svg")));
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"roc.svg"});
}

// The name of the temporary the program made in folder, once inotify reports it; empty when
// none came within the time.
std::string TemporaryCreated(int watch) {
  constexpr int kWaitMs = 30'000;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd ready{watch, POLLIN, 0};
    if (poll(&ready, 1, kWaitMs) != 1) {
      return {};
    }
    const ssize_t got = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string name = event->len > 0 ? event->name : "";
      if (name.starts_with(".kalvestro-table-")) {
        return name;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// Whether the stopped process holds signal blocked: it does while it renames its temporary, and a
// signal sent then lands after the rename, on a chart already whole.
bool Blocks(pid_t process, int signal) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigBlk:")) {
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      return ((mask >> (signal - 1)) & 1) != 0;
    }
  }
  return false;
}

class InterruptedWriteTest : public testing::TestWithParam<int> {};

// The program is stopped the moment its temporary appears, the signal sent, and the program let
// go: the signal lands between the temporary and the rename. The temporary is removed, the old
// file stays, and the program ends on the signal, as the shell expects.
TEST_P(InterruptedWriteTest, RemovesTheTemporaryAndLeavesTheOldFile) {
  const int signal = GetParam();
  const std::string old = "the chart of yesterday\n";
  std::vector<std::string> arguments = {KALVESTRO_TABLE_PATH,
                                        "roc",
                                        "--pfa",
                                        "0.01,0.05,0.1,0.5,1,2,5,10,15,20,30,49.5",
                                        "--bw",
                                        "1000",
                                        "--rc",
                                        "10",
                                        "--snr",
                                        "-30:-10:0.00025",
                                        "--out",
                                        "chart.svg"};
  std::vector<char*> argv = Pointers(arguments);
  int caught = 0;
  for (int tries = 0; tries < 40 && caught < 2; ++tries) {
    Scratch folder;
    std::ofstream(folder.path() / "chart.svg") << old;
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, folder.path().c_str(), IN_CREATE), 0);
    const pid_t child = fork();
    if (child == 0) {
      // SIGQUIT's core file is no file of the program's.
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      const int null = open("/dev/null", O_WRONLY);
      if (null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0 || chdir(folder.path().c_str()) != 0) {
        _exit(126);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    const std::string temporary = TemporaryCreated(watch);
    kill(child, SIGSTOP);
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    close(watch);
    ASSERT_FALSE(temporary.empty());
    const bool between = fs::exists(folder.path() / temporary) && !Blocks(child, signal);
    kill(child, signal);
    kill(child, SIGCONT);
    waitpid(child, &status, 0);
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"chart.svg"});
    if (!between) {
      continue;  // renamed before it stopped, or stopped renaming: another try
    }
    ++caught;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Slurp(folder.path() / "chart.svg"), old);
  }
  EXPECT_EQ(caught, 2);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWriteTest,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Names are the bytes given, whatever the locale makes of them, and no name reaches Qt's own
// options (-style=... was once read as a style).
TEST(ChartTargetTest, NamesAreTheBytesGivenAndNeverOptionsOfQt) {
  Scratch folder;
  const std::string odd = "\xff\xfe folder";
  fs::create_directory(folder.path() / odd);
  const std::string name = odd + "/\xe9t\xe9 \x01.svg";
  for (const char* locale : {"LC_ALL=C", "LC_ALL=C.UTF-8"}) {
    const Result result = RunTable(Roc(name), folder.path(), {locale});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(FilesIn(folder.path() / odd), std::vector<std::string>{"\xe9t\xe9 \x01.svg"});
  }
  // A byte-order mark is a byte of the name like any other.
  const Result marked = RunTable(Roc("a\xef\xbb\xbf"
                                     "b.svg"),
                                 folder.path());
  EXPECT_EQ(marked.status, 0) << marked.err;
  EXPECT_TRUE(fs::exists(folder.path() / "a\xef\xbb\xbf"
                                         "b.svg"));
  EXPECT_FALSE(fs::exists(folder.path() / "ab.svg"));
  const Result style = RunTable(Roc("-style=z.svg"), folder.path());
  EXPECT_EQ(style.status, 0) << style.err;
  EXPECT_EQ(style.err, "");
  EXPECT_TRUE(fs::exists(folder.path() / "-style=z.svg"));
}

TEST(ChartTargetTest, AFailureNamesTheFileEscapedOnOneLine) {
  Scratch folder;
  const std::string odd = "new\nline\x1b[31m\xff";
  fs::create_directory(folder.path() / odd);
  // A file-size limit below the chart's size: the chart is drawn, and cannot be put there. The
  // write fails as on a full disk, with nothing left behind.
  const Result result =
      RunTable({"--fsize=1000", "--", KALVESTRO_TABLE_PATH, "roc", "--pfa", "1", "--bw", "1000",
                "--rc", "10", "--snr", "-30:-10:1", "--out", odd + "/chart.svg"},
               folder.path(), {}, "/usr/bin/prlimit");
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(IsOneLine(result.err)) << result.err;
  EXPECT_EQ(result.err,
            "kalvestro-table: --out: cannot write 'new\\nline\\x1b[31m\\xff/chart.svg': File too "
            "large\n");
  EXPECT_TRUE(fs::is_empty(folder.path() / odd));
  // A refused name too.
  const Result refused = RunTable(Roc(odd + "/c.jpg"), folder.path());
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(IsOneLine(refused.err)) << refused.err;
  EXPECT_NE(refused.err.find("new\\nline\\x1b[31m\\xff/c.jpg"), std::string::npos) << refused.err;
}

// Which shared objects the dynamic loader opened, from its own log, in the program and in the
// process it draws in.
std::string LoadedLibraries(const std::vector<std::string>& arguments, const fs::path& folder) {
  Scratch logs;
  RunTable(arguments, folder,
           {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (logs.path() / "ld").string()});
  std::string log;
  for (const std::string& name : FilesIn(logs.path())) {
    log += Slurp(logs.path() / name);
  }
  return log;
}

TEST(ChartPluginTest, OnlyRocLoadsQtGui) {
  Scratch folder;
  const std::vector<std::string> point = {"--pfa", "10", "--bw",  "1000",
                                          "--rc",  "10", "--snr", "-20"};
  std::vector<std::string> detection = {"detection"};
  detection.insert(detection.end(), point.begin(), point.end());
  for (const auto& arguments :
       {detection, std::vector<std::string>{"--version"}, std::vector<std::string>{"accuracy"}}) {
    const std::string log = LoadedLibraries(arguments, folder.path());
    EXPECT_NE(log.find("libQt6Core.so"), std::string::npos) << arguments[0];
    EXPECT_EQ(log.find("libQt6Gui.so"), std::string::npos) << arguments[0];
  }
  const std::string roc = LoadedLibraries(Roc("roc.svg"), folder.path());
  EXPECT_NE(roc.find("libQt6Gui.so"), std::string::npos);
  EXPECT_NE(roc.find("kalvestro-chart.so"), std::string::npos);
}

TEST(ChartPluginTest, WithoutTheDrawingRocFailsInOneLineAndTablesStillWork) {
  Scratch folder;
  const fs::path alone = folder.path() / "kalvestro-table";
  fs::copy_file(KALVESTRO_TABLE_PATH, alone);
  const Result roc = RunTable(Roc("roc.svg"), folder.path(), {}, alone.string());
  EXPECT_EQ(roc.status, 1);
  EXPECT_TRUE(IsOneLine(roc.err)) << roc.err;
  EXPECT_TRUE(roc.err.starts_with("kalvestro-table: cannot draw the chart: ")) << roc.err;
  EXPECT_FALSE(fs::exists(folder.path() / "roc.svg"));
  const Result detection =
      RunTable({"detection", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-20"},
               folder.path(), {}, alone.string());
  EXPECT_EQ(detection.status, 0) << detection.err;
}

TEST(ChartLegendTest, TwelveCurvesAreLabelledWholeAndAThirteenthIsRefused) {
  Scratch folder;
  const std::string pfas = "0.01,0.05,0.1,0.5,1,2,5,10,15,20,30,49.5";
  const Result twelve = RunTable({"roc", "--pfa", pfas, "--bw", "1000", "--rc", "10", "--snr",
                                  "-30:-10:0.5", "--out", "twelve.svg"},
                                 folder.path());
  ASSERT_EQ(twelve.status, 0) << twelve.err;
  const std::string svg = Slurp(folder.path() / "twelve.svg");
  std::stringstream list(pfas);
  for (std::string pfa; std::getline(list, pfa, ',');) {
    EXPECT_NE(svg.find(">p(FA) " + pfa + " %<"), std::string::npos) << pfa;
  }
  const Result thirteen = RunTable({"roc", "--pfa", pfas + ",3", "--bw", "1000", "--rc", "10",
                                    "--snr", "-30:-10:0.5", "--out", "thirteen.svg"},
                                   folder.path());
  EXPECT_EQ(thirteen.status, 2);
  EXPECT_EQ(thirteen.err, "kalvestro-table: --pfa: 13 curves; a chart shows at most 12\n");
}

// Under an address-space limit that lets a small chart through, a chart of 1,000,000 points runs
// out of memory: status 1 and one line, never a signal, and the old file stays.
TEST(ChartMemoryTest, RunningOutIsStatusOneAndOneLine) {
#ifdef KALVESTRO_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#endif
  Scratch folder;
  const auto limited = [&folder](long bytes, const std::string& snr) {
    return RunTable({"--as=" + std::to_string(bytes), "--", KALVESTRO_TABLE_PATH, "roc", "--pfa",
                     "10", "--bw", "1000", "--rc", "10", "--snr", snr, "--out", "chart.svg"},
                    folder.path(), {}, "/usr/bin/prlimit");
  };
  constexpr long kStep = 2'000'000;
  long limit = 40'000'000;
  while (limit < 1'000'000'000 && limited(limit, "-30:-10:1").status != 0) {
    limit += kStep;
  }
  const std::string small = Slurp(folder.path() / "chart.svg");
  ASSERT_TRUE(small.starts_with(SignatureOf("svg")));
  const Result big = limited(limit + 4 * kStep, "-30:-10.00002:0.00002");
  EXPECT_EQ(big.status, 1) << big.err;
  EXPECT_TRUE(IsOneLine(big.err)) << big.err;
  EXPECT_TRUE(big.err.starts_with("kalvestro-table: ")) << big.err;
  EXPECT_EQ(Slurp(folder.path() / "chart.svg"), small);
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"chart.svg"});
}

// kalvestro-table run in folder with its address space limited to bytes, and core files as large
// as they come: a crash of the drawing must leave none.
Result RunLimited(const fs::path& folder, long bytes, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--as=" + std::to_string(bytes), "--core=unlimited", "--",
                                       KALVESTRO_TABLE_PATH});
  return RunTable(arguments, folder, {}, "/usr/bin/prlimit");
}

// A failure under a memory limit: status 1 and one line saying memory ran out.
void ExpectOutOfMemory(const Result& result, long limit) {
  EXPECT_EQ(result.status, 1) << limit << ": " << result.err;
  EXPECT_TRUE(IsOneLine(result.err)) << limit << ": " << result.err;
  EXPECT_TRUE(result.err.starts_with("kalvestro-table: ")) << result.err;
  EXPECT_NE(result.err.find("out of memory"), std::string::npos) << limit << ": " << result.err;
}

// Under every address-space limit from the least the program starts in upwards, each format is
// written whole, or fails with status 1 and one line saying memory ran out, never a signal (Qt
// Gui crashes or aborts when an allocation fails) and never a half-written file.
TEST_P(ChartFileTest, UnderEveryMemoryLimitIsWrittenWholeOrFailsInOneLine) {
#ifdef KALVESTRO_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limits leave";
#endif
  Scratch folder;
  const std::string name = "roc." + GetParam();
  const std::string old = "the chart of yesterday\n";
  const auto limited = [&folder](long bytes, std::vector<std::string> arguments) {
    return RunLimited(folder.path(), bytes, std::move(arguments));
  };
  constexpr long kStep = 2'000'000;
  long start = 10'000'000;
  while (start < 1'000'000'000 && limited(start, {"--version"}).status != 0) {
    start += kStep;
  }
  // Qt's failures come and go over a band of about 70 MB above where the program starts.
  int written = 0;
  int failed = 0;
  for (long limit = start; limit < start + 40 * kStep; limit += kStep) {
    std::ofstream(folder.path() / name, std::ios::binary) << old;
    const Result result = limited(limit, Roc(name));
    const std::string bytes = Slurp(folder.path() / name);
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{name}) << limit;
    if (result.status == 0) {
      EXPECT_TRUE(bytes.starts_with(SignatureOf(GetParam()))) << limit;
      ++written;
      continue;
    }
    ++failed;
    ExpectOutOfMemory(result, limit);
    EXPECT_EQ(bytes, old) << limit;
  }
  EXPECT_GT(written, 0);
  EXPECT_GT(failed, 0);
}

// Just below the least limit that lets the chart be written, the last allocations (the picture's,
// the encoder's, the file's bytes) fail one after another: in steps finer than they are, each
// failure still says that memory ran out, whichever of them it was.
TEST_P(ChartFileTest, JustBelowTheLeastMemoryThatWritesItEachFailureSaysMemoryRanOut) {
#ifdef KALVESTRO_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limits leave";
#endif
  Scratch folder;
  const std::vector<std::string> roc = Roc("roc." + GetParam());
  constexpr long kCoarseStep = 2'000'000;
  constexpr long kFineStep = 125'000;
  long least = 10'000'000;
  while (least < 1'000'000'000 && RunLimited(folder.path(), least, roc).status != 0) {
    least += kCoarseStep;
  }
  int failed = 0;
  for (long limit = least - 2 * kCoarseStep; limit < least; limit += kFineStep) {
    const Result result = RunLimited(folder.path(), limit, roc);
    if (result.status != 0) {
      ++failed;
      ExpectOutOfMemory(result, limit);
    }
  }
  EXPECT_GT(failed, 0);
}

// A chart whose drawing takes seconds of processor time (a PNG of 10,000 by 10,000 pixels).
std::vector<std::string> SlowChart(const std::string& out) {
  return {"roc",   "--pfa",     "10",     "--bw",        "1000",  "--rc", "10",
          "--snr", "-30:-10:1", "--size", "10000x10000", "--out", out};
}

// Kills the drawing's child of program as soon as there is one, leaving program to end.
void KillTheDrawing(pid_t program) {
  const fs::path children =
      fs::path("/proc") / std::to_string(program) / "task" / std::to_string(program) / "children";
  for (;;) {
    const std::string listed = Slurp(children);
    if (!listed.empty()) {
      kill(std::stoi(listed), SIGKILL);
      return;
    }
    siginfo_t ended{};
    if (waitid(P_PID, static_cast<id_t>(program), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        ended.si_pid == program) {
      return;
    }
    usleep(1000);
  }
}

// A drawing ended from outside is said to have ended so, its signal named: nothing says that
// memory ran out, which nothing saw.
TEST(ChartChildTest, AKilledDrawingIsNamedByItsSignal) {
  Scratch folder;
  const Result killed = RunTable(SlowChart("big.png"), folder.path(), {}, KALVESTRO_TABLE_PATH,
                                 false, KillTheDrawing);
  EXPECT_EQ(killed.status, 1) << killed.err;
  EXPECT_EQ(killed.err,
            "kalvestro-table: cannot draw the chart: it ended on signal SIGKILL (Killed)\n");
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});
}

// The kernel kills a drawing that reaches its limit of processor time: the limit is named.
TEST(ChartChildTest, ADrawingPastItsProcessorTimeNamesTheLimit) {
  Scratch folder;
  std::vector<std::string> arguments = SlowChart("big.png");
  arguments.insert(arguments.begin(), {"--cpu=1", "--", KALVESTRO_TABLE_PATH});
  const Result limited = RunTable(arguments, folder.path(), {}, "/usr/bin/prlimit");
  EXPECT_EQ(limited.status, 1) << limited.err;
  EXPECT_EQ(limited.err,
            "kalvestro-table: cannot draw the chart: it reached the limit of its processor time "
            "(ulimit -t)\n");
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});
}

// A memory cgroup of its own below the test's, limited to bytes (the kernel kills a process of it
// that needs more); none where the test may not make one (it needs root and cgroups of its own).
class MemoryGroup {
 public:
  explicit MemoryGroup(long bytes) {
    std::ifstream groups("/proc/self/cgroup");
    std::string line;
    while (path_.empty() && std::getline(groups, line)) {
      const std::size_t first = line.find(':');
      const std::size_t second = line.find(':', first + 1);
      const std::string controllers = line.substr(first + 1, second - first - 1);
      const std::string path = line.substr(second + 1);
      if (controllers == "memory") {
        path_ = "/sys/fs/cgroup/memory" + path;
        limit_ = "memory.limit_in_bytes";
      } else if (controllers.empty() && fs::exists("/sys/fs/cgroup" + path + "/memory.max")) {
        path_ = "/sys/fs/cgroup" + path;
        limit_ = "memory.max";
      }
    }
    if (path_.empty()) {
      return;
    }
    path_ /= "kalvestro-chart-test-" + std::to_string(getpid());
    std::error_code error;
    made_ = fs::create_directory(path_, error);
    if (made_) {
      std::ofstream(path_ / limit_) << bytes;
      std::ofstream(path_ / "memory.swap.max") << 0;
    }
  }
  ~MemoryGroup() {
    if (made_) {
      rmdir(path_.c_str());
    }
  }
  bool made() const { return made_; }
  fs::path Processes() const { return path_ / "cgroup.procs"; }

 private:
  fs::path path_;
  std::string limit_;
  bool made_ = false;
};

// Where the kernel kills the drawing for want of memory (a cgroup's limit, as containers set), the
// one line says that memory ran out.
TEST(ChartChildTest, ADrawingTheKernelKillsForMemoryIsOutOfMemory) {
  const MemoryGroup group(150'000'000);
  if (!group.made()) {
    GTEST_SKIP() << "no memory cgroup of the test's own to be made";
  }
  Scratch folder;
  std::vector<std::string> arguments = SlowChart("big.png");
  arguments.insert(arguments.begin(), {"-c", "echo $$ > \"$1\" && shift && exec \"$0\" \"$@\"",
                                       KALVESTRO_TABLE_PATH, group.Processes().string()});
  const Result killed = RunTable(arguments, folder.path(), {}, "/bin/sh");
  EXPECT_EQ(killed.status, 1) << killed.err;
  EXPECT_EQ(killed.err, "kalvestro-table: cannot draw the chart: out of memory\n");
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});
}

// Under every limit of open files from the fewest the program runs with, the chart is written or
// the one line says that files ran short, never only that the drawing aborted.
TEST(ChartChildTest, TooFewFilesAreSaidSo) {
#ifdef KALVESTRO_TEST_SANITIZED
  GTEST_SKIP() << "the sanitizers' own runtime needs descriptors, and reports its own errors "
                  "where it finds none";
#endif
  Scratch folder;
  const auto limited = [&folder](int files, const std::vector<std::string>& arguments) {
    std::vector<std::string> limit = {"--nofile=" + std::to_string(files), "--",
                                      KALVESTRO_TABLE_PATH};
    limit.insert(limit.end(), arguments.begin(), arguments.end());
    return RunTable(limit, folder.path(), {}, "/usr/bin/prlimit");
  };
  // The files the test's own process leaves open count too.
  constexpr int kMostFiles = 256;
  int files = 1;
  while (limited(files, {"--version"}).status != 0) {
    ASSERT_LT(++files, kMostFiles);
  }
  for (bool written = false; !written; ++files) {
    ASSERT_LT(files, kMostFiles);
    const Result result = limited(files, {"roc", "--pfa", "10", "--bw", "1000", "--rc", "10",
                                          "--snr", "-30:-10:1", "--out", "roc.svg"});
    written = result.status == 0;
    if (!written) {
      EXPECT_EQ(result.status, 1) << files;
      EXPECT_TRUE(IsOneLine(result.err)) << files << ": " << result.err;
      EXPECT_NE(result.err.find("oo many open files"), std::string::npos)
          << files << ": " << result.err;
    }
  }
}

// Qt makes a missing runtime folder as it starts (XDG_RUNTIME_DIR, or $TMPDIR/runtime-$USER
// without it): a program that writes one file makes no folder.
TEST(ChartChildTest, MakesNoRuntimeFolder) {
  Scratch folder;
  const fs::path runtime = folder.path() / "runtime";
  const fs::path temporaries = folder.path() / "temporaries";
  fs::create_directory(temporaries);
  for (const std::string& variable :
       {"XDG_RUNTIME_DIR=" + runtime.string(), "TMPDIR=" + temporaries.string()}) {
    const Result result = RunTable(Roc("roc.svg"), folder.path(), {variable});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"roc.svg", "temporaries"}))
        << variable;
    EXPECT_EQ(FilesIn(temporaries), std::vector<std::string>{}) << variable;
  }
}

struct BadChart {
  const char* name;
  std::vector<std::string> arguments;
  const char* named;  // what the message must name
};

void PrintTo(const BadChart& c, std::ostream* os) {
  *os << c.name;
}

class BadChartTest : public testing::TestWithParam<BadChart> {};

TEST_P(BadChartTest, IsRefusedInOneLineNamingTheOptionAndWritesNothing) {
  Scratch folder;
  const Result result = RunTable(GetParam().arguments, folder.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(IsOneLine(result.err)) << result.err;
  EXPECT_TRUE(result.err.starts_with("kalvestro-table: ")) << result.err;
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  EXPECT_TRUE(FilesIn(folder.path()).empty());
}

// A roc command that is fine but for what each case adds or changes.
std::vector<std::string> RocWith(std::vector<std::string> changed) {
  std::vector<std::string> arguments = Roc("chart.svg");
  for (std::size_t i = 0; i + 1 < changed.size(); i += 2) {
    const auto at = std::find(arguments.begin(), arguments.end(), changed[i]);
    if (at == arguments.end()) {
      arguments.push_back(changed[i]);
      arguments.push_back(changed[i + 1]);
    } else {
      *(at + 1) = changed[i + 1];
    }
  }
  return arguments;
}

std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BadChartTest,
    testing::Values(
        BadChart{"UnknownAxis", RocWith({"--x", "d"}), "--x: 'd'"},
        BadChart{"UnknownScale", RocWith({"--y-scale", "log"}), "--y-scale: 'log'"},
        BadChart{"SizeTooSmall", RocWith({"--size", "10x10"}), "--size: '10x10'"},
        BadChart{"SizeTooLarge", RocWith({"--size", "100000x800"}), "--size"},
        BadChart{"SizeJustTooNarrow", RocWith({"--size", "299x800"}), "--size: '299x800'"},
        BadChart{"SizeJustTooTall", RocWith({"--size", "800x10001"}), "--size: '800x10001'"},
        BadChart{"SizeOneNumber", RocWith({"--size", "1200"}), "--size"},
        BadChart{"SizeNegative", RocWith({"--size", "-1200x800"}), "--size"},
        BadChart{"OutExtension", RocWith({"--out", "chart.jpg"}), "--out: 'chart.jpg'"},
        BadChart{"TitleTwice", Then(RocWith({"--title", "a"}), {"--title", "b"}),
                 "--title: given more than once"},
        BadChart{
            "AxisOfATable",
            {"sweep", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-20", "--x", "pfa"},
            "--x: sweep does not take"},
        BadChart{"NoOut",
                 {"roc", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-30:-10:1"},
                 "--out: missing"},
        BadChart{"NarrowRange", RocWith({"--snr", "0:5e-324:5e-324"}), "--snr: '0:5e-324:5e-324'"},
        BadChart{"WideRange", RocWith({"--snr", "1e307:1.7e308:1e307"}), "--snr"},
        BadChart{"OneSnr", RocWith({"--snr", "-20"}), "--snr: '-20' is one Si/Ni"},
        BadChart{"AlongPfaWithoutCurves", {"roc", "--x", "pfa", "--out", "chart.svg"}, "--bw"},
        BadChart{"AlongPfaOnePfa",
                 {"roc", "--x", "pfa", "--pfa", "10", "--bw", "1000", "--rc", "10", "--snr", "-20",
                  "--out", "chart.svg"},
                 "--pfa: '10' is one p(FA)"}));

}  // namespace
}  // namespace kalvestro
