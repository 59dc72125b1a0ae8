/*
 * Compares a CRC-32 shared between clmulCrc32 and zlib with zlib's own, over varied lengths at
 * offsets 0 to 4, then times it.
 */
#include <immintrin.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <vector>
#include <initializer_list>
#include <zlib.h>
#include "clmul.inc"
// From 64 bytes up, clmulCrc32 takes the largest multiple of 16 and zlib the rest: 79 splits into
// 64 and 15.
uint32_t fast(const uint8_t* p, size_t len){ uLong crc=crc32(0,Z_NULL,0); if(len>=64){size_t w=len&~size_t(15); crc=~clmulCrc32(p,w,~uint32_t(crc)); p+=w; len-=w;} return crc32(crc,p,len);}
int main(){ std::vector<uint8_t> b(9000100); for(size_t i=0;i<b.size();i++) b[i]=uint8_t(rand());
 int bad=0; for(size_t len: {0,1,15,16,63,64,65,79,80,127,128,129,1000,4096,9000000,9000001}) for(size_t off=0;off<5;off++){ if(off+len>b.size())continue; if(fast(b.data()+off,len)!=crc32(0,b.data()+off,len)){bad++;printf("bad %zu %zu\n",len,off);} }
 printf("bad=%d\n",bad);
 for(int r=0;r<3;r++){auto t0=std::chrono::steady_clock::now(); volatile uint32_t c=fast(b.data(),9000000); auto t1=std::chrono::steady_clock::now(); printf("%.2f ms\n", std::chrono::duration<double>(t1-t0).count()*1e3);} }
