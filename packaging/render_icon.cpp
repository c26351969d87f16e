// Renders the program's SVG icon as PNG files for the icon theme's fixed sizes (run by the build):
//   render_icon ICON.svg OUTDIR SIZE...   writes OUTDIR/<SIZE>x<SIZE>/apps/florvane.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "usage: render_icon ICON.svg OUTDIR SIZE...\n";
        return 2;
    }
    for (const QString& size : args.mid(3)) {
        const int n = size.toInt();
        QImageReader reader(args[1]);
        reader.setScaledSize(QSize(n, n));
        const QImage image = reader.read();
        const QString folder = QString("%1/%2x%2/apps").arg(args[2]).arg(n);
        if (image.isNull() || !QDir().mkpath(folder) || !image.save(folder + "/florvane.png")) {
            QTextStream(stderr) << "render_icon: cannot render " << args[1] << " at " << n << ": "
                                << reader.errorString() << "\n";
            return 1;
        }
    }
    return 0;
}
