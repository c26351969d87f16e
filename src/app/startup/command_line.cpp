/*
 * Declares the program's options on a QCommandLineParser and, without any parser, scans raw argv
 * for the options that run without a window.
 */
#include "app/startup/command_line.h"

#include <cstring>

namespace fv {

void addOptions(QCommandLineParser& cli) {
    cli.setApplicationDescription("Florvane");
    cli.addHelpOption();
    cli.addVersionOption();
    // Options given a third value (DIR, KIND, FILE, DATE, NUMBER) take an argument; the others are
    // flags.
    cli.addOption({"home", "程序主目录（数据库、图片、声音所在目录）", "DIR"});
    cli.addOption({"demo", "在一个新的主目录里建立演示花店（门店、会员、花材花艺、三个月的单据），然后退出；"
                           "主目录里已有数据库时拒绝"});
    cli.addOption({"maintain", "建立或升级数据库，显示数据库状态后退出"});
    cli.addOption({"status", "只显示数据库状态，不做任何改动"});
    cli.addOption({"check", "检查数据是否一致（只读），每个问题一行；有问题时退出码为 3"});
    cli.addOption({"full", "与 --check 一起：完整检查数据库文件（大文件要几分钟），而不是快速检查"});
    cli.addOption({"set-server", "改用 PostgreSQL 服务器：HOST PORT DATABASE USER，密码从标准输入读取；连接成功才保存"});
    cli.addOption({"use-local", "删除服务器设置，改回使用主目录里的本机数据库"});
    cli.addOption({"receipt", "把小票的打印机字节写入 --raw 指定的文件：KIND（order、stored-value 或 arrangement）"
                              "后面跟单号（花艺为花艺编号）；只读数据库，不锁定主目录",
                   "KIND"});
    cli.addOption({"raw", "与 --receipt 一起：写入的文件", "FILE"});
    cli.addOption({"print", "把单据写成 PDF（--pdf 指定文件）：KIND 后面跟单号；只读数据库，不锁定主目录", "KIND"});
    cli.addOption({"pdf", "与 --print 一起：写入的 PDF 文件", "FILE"});
    cli.addOption({"work-date", "与 --receipt 或 --print 一起：打印的工作日期（yyyy-MM-dd），默认今天", "DATE"});
    cli.addOption({"incoming-call", "把来电号码交给这个主目录正在运行的程序（电话系统来电时调用）；没有程序运行时退出码为 1",
                   "NUMBER"});
    // One positional list serves both --set-server (four values) and --receipt or --print (the
    // number), so what args means depends on the option given.
    cli.addPositionalArgument("args", "--set-server 的参数，或 --receipt、--print 的单号");
}

bool wantsMaintenance(int argc, char** argv) {
    // Each argument must match exactly, so --check=x is not matched; --home, --full, --raw, --pdf
    // and --work-date are absent, so given alone they start the window.
    for (int i = 1; i < argc; ++i)
        for (const char* option :
             {"--demo", "--maintain", "--status", "--check", "--set-server", "--use-local", "--receipt", "--print", "--incoming-call", "--help", "-h", "--help-all", "--version", "-v"})
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

}  // namespace fv
