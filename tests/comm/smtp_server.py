"""A local SMTP server for the member e-mail tests (Debian's python3-aiosmtpd).

usage: smtp_server.py MODE OUTDIR [CERT KEY]
MODE: "starttls" (STARTTLS offered and required before AUTH and mail) or "plain" (no TLS;
AUTH allowed over the plain connection). Accepts the login shop/secret only. A recipient whose
address starts with "refused" is refused. Each message is written to OUTDIR/N.eml with
OUTDIR/N.json (sender, recipients, whether the session was encrypted and authenticated).
Prints "PORT n" once listening, then runs until stdin closes.
"""
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

mode, outdir = sys.argv[1], sys.argv[2]
count = 0


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refused"):
            return "550 5.1.1 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        with open(os.path.join(outdir, "%d.eml" % count), "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(os.path.join(outdir, "%d.json" % count), "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                       "tls": session.ssl is not None,
                       "login": session.auth_data.decode() if isinstance(session.auth_data, bytes)
                       else ""}, f)
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == b"shop" and auth_data.password == b"secret"
    return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)


sock = socket.socket()
sock.bind(("127.0.0.1", 0))
port = sock.getsockname()[1]
sock.close()

kwargs = dict(authenticator=authenticator, auth_required=True)
if mode == "starttls":
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(sys.argv[3], sys.argv[4])
    kwargs.update(tls_context=ctx, require_starttls=True, auth_require_tls=True)
else:
    kwargs.update(auth_require_tls=False)

controller = Controller(Handler(), hostname="127.0.0.1", port=port, **kwargs)
controller.start()
print("PORT %d" % port, flush=True)
sys.stdin.read()
controller.stop()
