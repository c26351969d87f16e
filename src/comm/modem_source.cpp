/*
 * Reads a caller-ID modem on a serial port and turns its lines into ring and number events.
 * start() opens the port at 8N1 with the configured speed and writes the caller-ID command.
 * readAvailable splits the bytes at CR or LF, drops over-long lines and passes each non-blank line
 * to takeLine, which sorts it with readModemLine. The ringsOver_ timer, restarted by each RING,
 * ends a run of rings after 8 seconds of silence. stop() clears this state and closes the port, so
 * start() can be called again.
 */
#include "comm/modem_source.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace fv::comm {

namespace {

constexpr qsizetype MaxLine = 256;
const QString TooLong = QStringLiteral("通道1: 来电数据过长，已丢弃");
// Telephones ring about every six seconds; a call whose next ring is this late has ended.
constexpr int RingsOverMs = 8000;

}  // namespace

ModemLine readModemLine(const QByteArray& raw) {
    const QString line = QString::fromLatin1(raw).trimmed();
    // RING and ERROR must be the whole trimmed line, in any case; other lines are searched for an
    // NMBR field.
    if (line.compare("RING", Qt::CaseInsensitive) == 0) return {ModemLine::Ring, {}};
    if (line.compare("ERROR", Qt::CaseInsensitive) == 0) return {ModemLine::Refused, {}};
    // The number runs to the next field's name or the end of the line.
    static const QRegularExpression nmbr(
        "(?:^|[^A-Z_])NMBR\\s*=\\s*(.*?)\\s*(?=(?:DATE|TIME|NAME|MESG|DDN_NMBR)\\s*=|$)",
        QRegularExpression::CaseInsensitiveOption);
    // The character before NMBR may not be a letter or an underscore, so DDN_NMBR is not taken for
    // NMBR. In "DATE=0101 NMBR=13700000004 NAME=X", the capture is 13700000004.
    const QRegularExpressionMatch m = nmbr.match(line);
    if (m.hasMatch()) return {ModemLine::Number, m.captured(1)};
    return {};
}

ModemCallSource::ModemCallSource(ModemSettings settings, QObject* parent)
    : CallSource(parent), settings_(std::move(settings)), port_(new QSerialPort(this)) {
    connect(port_, &QSerialPort::readyRead, this, &ModemCallSource::readAvailable);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { portError(int(e)); });
    ringsOver_.setSingleShot(true);
    ringsOver_.setInterval(RingsOverMs);
    connect(&ringsOver_, &QTimer::timeout, this, [this] { ringing_ = false; });
}

ModemCallSource::~ModemCallSource() { stop(); }

bool ModemCallSource::start() {
    // Any open port is closed first, so a second start() opens the port again with the settings.
    stop();
    port_->setPortName(settings_.port);
    port_->setBaudRate(settings_.speed);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (settings_.port.isEmpty() || !port_->open(QIODevice::ReadWrite)) {
        logLine("打开设备失败,请检查设备是否已经插入并安装了驱动,并且没有其它程序已经打开设备");
        if (!settings_.port.isEmpty()) logLine(settings_.port + "：" + port_->errorString());
        port_->close();
        return false;
    }
    logLine("初始化设备成功,总共通道：1");
    const QSerialPortInfo info(*port_);
    logLine(QString("通道ID=1 设备ID=%1 序列号=%2 设备类型=来电显示调制解调器 芯片类型=%3 模块=有来电显示/")
                .arg(settings_.port, info.serialNumber(), info.manufacturer()));
    // Any ERROR the modem gives for this command arrives later as a Refused line through takeLine.
    port_->write(settings_.command + "\r");
    logLine("初始化通道参数完成");
    return true;
}

void ModemCallSource::stop() {
    ringsOver_.stop();
    ringing_ = false;
    pending_.clear();
    discarding_ = false;
    if (port_->isOpen()) port_->close();
}

void ModemCallSource::readAvailable() {
    pending_ += port_->readAll();
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = 0; i < pending_.size(); ++i)
            if (pending_[i] == '\r' || pending_[i] == '\n') {
                end = i;
                break;
            }
        if (end < 0) break;
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        // After an over-long fragment has been thrown away, the next line end only closes that
        // dropped line.
        if (discarding_) discarding_ = false;  // the end of a line already dropped
        else if (line.size() > MaxLine) logLine(TooLong);
        else if (!line.trimmed().isEmpty()) takeLine(line);
    }
    // When more than 256 bytes arrive with no line end, the buffer is cleared and the drop is
    // logged once; discarding_ then skips the rest up to the next line end.
    if (pending_.size() > MaxLine) {
        if (!discarding_) logLine(TooLong);
        discarding_ = true;
        pending_.clear();
    }
}

void ModemCallSource::takeLine(const QByteArray& line) {
    const ModemLine read = readModemLine(line);
    switch (read.kind) {
    case ModemLine::Ring:
        // ringing() fires only on the first RING of a call; later RINGs just restart the 8-second
        // timer.
        if (!ringing_) ringing();
        ringing_ = true;
        ringsOver_.start();
        break;
    case ModemLine::Number:
        reportNumber(read.number);
        break;
    case ModemLine::Refused:
        logLine("通道1: 调制解调器不接受来电显示命令 " + QString::fromLatin1(settings_.command));
        break;
    case ModemLine::Other:
        break;
    }
}

void ModemCallSource::portError(int error) {
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::NoError:
    case QSerialPort::OpenError:  // told by start()
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::TimeoutError:
        return;
    case QSerialPort::ReadError:
        lineError("读取数据错误");
        return;
    case QSerialPort::WriteError:
        lineError("写入数据错误");
        return;
    case QSerialPort::ResourceError:
        // The device went away (unplugged): nothing more will come from it.
        lineError("设备已经被拔掉");
        // stop() is queued rather than called here, so the port closes after the error signal has
        // returned.
        QMetaObject::invokeMethod(this, [this] { stop(); }, Qt::QueuedConnection);
        return;
    default:
        lineError("未知错误");
        return;
    }
}

}  // namespace fv::comm
