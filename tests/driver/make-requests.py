#!/usr/bin/env python3
# Writes 4000 requests for the conformance driver (every verb, bad lines,
# failing arithmetic and overflowing reads) from a fixed seed, to stdout.
# A change that must not alter the driver's answers is checked by comparing
#   python3 tests/driver/make-requests.py | build/zumivo-batch
# before and after it, byte for byte.
import random, struct
r = random.Random(8)
def hexd(x): return struct.pack('>d', x).hex()
keys = list(range(96,112)) + [111,111,96,96,106] + [8,13,27,35,36,37,38,39,40,46,116,123,12,32,144,17,16,65,48]
vals = [0.0,-0.0,1.0,0.1,1e15,1e16,123456.789,1.7976931348623157e308,5e-324,float('inf'),float('-inf'),float('nan'),-2.5,1e-5,99999999999999.99]
def num_text():
    c = r.choice(['plain','sep','junk','big','utf8'])
    if c=='plain': return str(r.choice([r.randint(-10**6,10**6), r.uniform(-1e6,1e6)]))
    if c=='sep': return '{:,}'.format(r.randint(0,10**9)) + r.choice(['','.5','.25'])
    if c=='junk': return r.choice(['abc','1e5','--3','','.','1..2','  12 ','\r\n12','１２'])
    if c=='big': return '9'*r.randint(4900,5100)
    return r.choice(['1\u00a0234','12\u20283','€5'])
out=[]
for i in range(4000):
    k = r.random()
    if k<0.45: out.append('stroke %d' % r.choice(keys))
    elif k<0.55: out.append('format ' + (hexd(r.choice(vals)) if r.random()<0.5 else '%016x' % r.getrandbits(64)))
    elif k<0.63: out.append('read ' + num_text().encode().hex())
    elif k<0.66: out.append('separators %s %s' % r.choice([(',','.'),('.',','),(' ',','),("'",'.'),(',',','),('ab','.')]))
    elif k<0.69: out.append('reset')
    elif k<0.75: out.append('total')
    elif k<0.82: out.append('paste ' + num_text().encode().hex())
    elif k<0.86: out.append('repeat')
    elif k<0.90: out.append('copy')
    else: out.append(r.choice(['', 'bogus', 'format 12', 'format XYZ', 'read 1', 'read zz', 'stroke -1', 'stroke 70000', 'stroke', 'total 1', 'paste 1g', 'reset x', 'copy x', 'repeat 1', 'format 3ff0000000000000\r', 'stroke 97 98']))
print('\n'.join(out))
