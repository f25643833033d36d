"""The peer of bench_imap_headers: Python's imaplib fetches the same items of the same UIDs in
the same pieces from the fake Gmail server and reads UID, subject and header fields of every
row. Prints the seconds from connecting to logout and the number of rows read right."""

import email.parser
import imaplib
import re
import ssl
import sys
import time

port, user, password, ca, count, piece, items = sys.argv[1:8]
count, piece = int(count), int(piece)
UID = re.compile(rb"UID (\d+)")
SUBJECT = re.compile(rb'ENVELOPE \((?:"[^"]*"|NIL) "((?:[^"\\]|\\.)*)"')
headers = email.parser.BytesHeaderParser()

start = time.perf_counter()
context = ssl.create_default_context(cafile=ca)
imap = imaplib.IMAP4_SSL("localhost", int(port), ssl_context=context)
imap.login(user, password)
_, listing = imap.list('""', "*")
all_mail = next(line for line in listing if b"\\All" in line).rsplit(b' "/" ', 1)[1].decode()
imap.select(all_mail, readonly=True)
right = 0
for first in range(1, count + 1, piece):
    uids = ",".join(str(uid) for uid in range(first, min(first + piece, count + 1)))
    status, data = imap.uid("FETCH", uids, "(" + items + ")")
    assert status == "OK", data
    for part in data:
        if not isinstance(part, tuple):
            continue
        uid = int(UID.search(part[0]).group(1))
        subject = SUBJECT.search(part[0]).group(1).decode()
        fields = headers.parsebytes(part[1])
        if subject == f"Weekly report number {uid}" and fields["List-Id"]:
            right += 1
imap.logout()
print(f"{time.perf_counter() - start:.6f} {right}")
