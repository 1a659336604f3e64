# Draws the module's small images as PNG files: python3 resources/make_icons.py resources
import struct, zlib, sys, os
def png(path, w, h, px):
    raw = b''.join(b'\x00' + b''.join(bytes(px[y][x]) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)
T=(0,0,0,0); K=(40,40,48,255); G=(150,155,165,255); L=(215,220,228,255); W=(255,255,255,255)
B=(40,90,200,255); R=(200,50,40,255); Y=(235,185,40,255); N=(60,150,70,255)
def canvas(w,h): return [[T]*w for _ in range(h)]
def rect(c,x0,y0,x1,y1,col):
    for y in range(y0,y1+1):
        for x in range(x0,x1+1): c[y][x]=col
def box(c,x0,y0,x1,y1,fill,edge=K):
    rect(c,x0,y0,x1,y1,edge); rect(c,x0+1,y0+1,x1-1,y1-1,fill)
strip = canvas(80,16)
def sub(i): return i*16
# 0: a device of another kind: an engraver (block with a tool)
o=sub(0); box(strip,o+2,7,o+13,13,G); rect(strip,o+7,2,o+8,7,K); rect(strip,o+7,8,o+8,9,Y); rect(strip,o+3,14,o+12,14,K)
# 1: a plotter: wide body on legs with paper
o=sub(1); box(strip,o+1,4,o+14,8,B); rect(strip,o+3,9,o+12,10,W); rect(strip,o+3,9,o+12,9,L); rect(strip,o+2,9,o+2,14,K); rect(strip,o+13,9,o+13,14,K); rect(strip,o+10,5,o+12,6,Y)
# 2: a printer: paper in, box, paper out
o=sub(2); box(strip,o+4,1,o+11,5,W); box(strip,o+1,5,o+14,11,G); rect(strip,o+11,7,o+12,8,N); box(strip,o+4,11,o+11,15,W)
# 3: unused slot kept blank-ish (a question mark box)
o=sub(3); box(strip,o+2,2,o+13,13,L); rect(strip,o+6,4,o+9,4,K); rect(strip,o+9,5,o+9,7,K); rect(strip,o+7,8,o+8,8,K); rect(strip,o+7,9,o+7,10,K); rect(strip,o+7,12,o+7,12,K)
# 4: the generic driver: a gear-like square with a red mark
o=sub(4); box(strip,o+3,3,o+12,12,L); rect(strip,o+7,1,o+8,14,K); rect(strip,o+1,7,o+14,8,K); box(strip,o+5,5,o+10,10,R)
out=sys.argv[1]
png(os.path.join(out,'devices.png'),80,16,strip)
ic=canvas(32,32)
box(ic,2,9,29,19,B); rect(ic,5,20,26,23,W); rect(ic,5,20,26,20,L); rect(ic,4,20,4,30,K); rect(ic,27,20,27,30,K)
rect(ic,20,12,25,14,Y); rect(ic,6,12,14,13,W)
rect(ic,8,3,23,8,W); rect(ic,8,3,23,3,K); rect(ic,8,3,8,8,K); rect(ic,23,3,23,8,K)
png(os.path.join(out,'outrig.png'),32,32,ic)
