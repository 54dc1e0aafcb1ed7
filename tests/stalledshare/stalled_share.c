/* A read-only file system for the tests: it shows the files of a folder,
 * and answers every read that would give bytes past the first 64 KB only
 * once a file named "answer" exists in its control folder, as a network
 * share that stopped answering does. The open of a file whose name begins
 * with "stalled-open" waits the same way, as does the listing of a folder
 * whose name begins with "stalled-list", any look at an entry (its type,
 * its size: a stat) whose name begins with "stalled-stat", and a file
 * named "cut-at-N-..."
 * shows its whole size but ends after N bytes for its readers, as one cut
 * short after it was opened. A file inside a folder whose name begins with
 * "read-once" is read in full at once until a reader has reached its end;
 * from then on its reads past the first 64 KB wait like any other's, as on
 * a share that stopped answering right after a program read the file
 * through; in a folder whose name begins with "read-once-open" its next
 * open waits as well, as on a share that went silent as the file, read
 * through, was opened again (a module's load opening its file). It counts the reads and opens it holds in "held" in the control
 * folder, so a test knows a reader is stuck.
 *
 * Usage: stalled_share BACKING CONTROL MOUNTPOINT (stays in the foreground,
 * multithreaded, so one held read does not hold the others).
 */
#define FUSE_USE_VERSION 31

#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static char backing[PATH_MAX];
static char control[PATH_MAX];
static char mountPoint[PATH_MAX];
static pid_t parent;
static volatile int orphaned = 0;
static pthread_mutex_t countLock = PTHREAD_MUTEX_INITIALIZER;
static int held = 0;

/* The files under a "read-once" folder that a reader has read to their end. */
enum { mostReadOnce = 64 };
static pthread_mutex_t readOnceLock = PTHREAD_MUTEX_INITIALIZER;
static char readThrough[mostReadOnce][PATH_MAX];
static int readThroughCount = 0;

enum { freeBytes = 64 * 1024 };

static void backingPath (char* into, const char* path)
{
    snprintf (into, PATH_MAX, "%s%s", backing, path);
}

static int answered (void)
{
    if (orphaned)
        return 1;
    char answer[PATH_MAX + 16];
    snprintf (answer, sizeof answer, "%s/answer", control);
    return access (answer, F_OK) == 0;
}

static void countHeld (void)
{
    char path[PATH_MAX + 16], temp[PATH_MAX + 16];
    snprintf (path, sizeof path, "%s/held", control);
    snprintf (temp, sizeof temp, "%s/held.new", control);
    pthread_mutex_lock (&countLock);
    ++held;
    FILE* f = fopen (temp, "w");
    if (f != NULL)
    {
        fprintf (f, "%d\n", held);
        fclose (f);
        rename (temp, path);
    }
    pthread_mutex_unlock (&countLock);
}

/* Holds the caller until the test says to answer. */
static void holdUntilAnswered (void)
{
    if (answered())
        return;
    countHeld();
    const struct timespec step = { 0, 5 * 1000 * 1000 };
    while (! answered())
        nanosleep (&step, NULL);
}

/* A test that crashed leaves no share behind: once the test is gone, every
 * held read answers and the share unmounts itself, which ends it. */
static void* watchTheTest (void* unused)
{
    (void) unused;
    const struct timespec step = { 0, 100 * 1000 * 1000 };
    while (getppid() == parent)
        nanosleep (&step, NULL);
    orphaned = 1;
    char command[PATH_MAX + 64];
    snprintf (command, sizeof command, "fusermount3 -uz '%s' 2>/dev/null", mountPoint);
    if (system (command) != 0)
        fprintf (stderr, "could not unmount %s\n", mountPoint);
    return NULL;
}

static void* start (struct fuse_conn_info* conn, struct fuse_config* config)
{
    (void) conn;
    pthread_t watcher;
    if (pthread_create (&watcher, NULL, watchTheTest, NULL) == 0)
        pthread_detach (watcher);
    /* Every read of the program reaches this file system as it was asked,
     * not as the page cache's read-ahead would widen it. */
    config->direct_io = 1;
    config->kernel_cache = 0;
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    return NULL;
}

static int getAttributes (const char* path, struct stat* info, struct fuse_file_info* file)
{
    (void) file;
    const char* name = strrchr (path, '/');
    if (name != NULL && strncmp (name + 1, "stalled-stat", 12) == 0)
        holdUntilAnswered();
    char real[PATH_MAX];
    backingPath (real, path);
    if (lstat (real, info) != 0)
        return -errno;
    info->st_mode &= (mode_t) ~0222;
    return 0;
}

static int readFolder (const char* path, void* into, fuse_fill_dir_t fill, off_t offset, struct fuse_file_info* file,
                       enum fuse_readdir_flags flags)
{
    (void) offset;
    (void) file;
    (void) flags;
    const char* name = strrchr (path, '/');
    if (name != NULL && strncmp (name + 1, "stalled-list", 12) == 0)
        holdUntilAnswered();
    char real[PATH_MAX];
    backingPath (real, path);
    DIR* folder = opendir (real);
    if (folder == NULL)
        return -errno;
    struct dirent* entry;
    while ((entry = readdir (folder)) != NULL)
        fill (into, entry->d_name, NULL, 0, 0);
    closedir (folder);
    return 0;
}

static int wasReadThrough (const char* path);

static int opensWaitOnceReadThrough (const char* path)
{
    return strstr (path, "/read-once-open") != NULL && wasReadThrough (path);
}

static int openFile (const char* path, struct fuse_file_info* file)
{
    if ((file->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const char* name = strrchr (path, '/');
    if ((name != NULL && strncmp (name + 1, "stalled-open", 12) == 0) || opensWaitOnceReadThrough (path))
        holdUntilAnswered();
    char real[PATH_MAX];
    backingPath (real, path);
    const int fd = open (real, O_RDONLY);
    if (fd < 0)
        return -errno;
    file->fh = (uint64_t) fd;
    return 0;
}

/* Where a file named "cut-at-N-..." ends for its readers, though it shows
 * its whole size: one cut short after it was opened. -1 for other names. */
static off_t cutAt (const char* path)
{
    const char* name = strrchr (path, '/');
    if (name == NULL || strncmp (name + 1, "cut-at-", 7) != 0)
        return -1;
    return (off_t) strtoll (name + 8, NULL, 10);
}

static int isReadOnce (const char* path)
{
    return strstr (path, "/read-once") != NULL;
}

static int wasReadThrough (const char* path)
{
    int found = 0;
    pthread_mutex_lock (&readOnceLock);
    for (int i = 0; i < readThroughCount && ! found; ++i)
        found = strcmp (readThrough[i], path) == 0;
    pthread_mutex_unlock (&readOnceLock);
    return found;
}

static void markReadThrough (const char* path)
{
    if (wasReadThrough (path))
        return;
    pthread_mutex_lock (&readOnceLock);
    if (readThroughCount < mostReadOnce)
        snprintf (readThrough[readThroughCount++], PATH_MAX, "%s", path);
    pthread_mutex_unlock (&readOnceLock);
}

static int readFile (const char* path, char* into, size_t size, off_t offset, struct fuse_file_info* file)
{
    struct stat info;
    if (fstat ((int) file->fh, &info) != 0)
        return -errno;
    const off_t cut = cutAt (path);
    if (cut >= 0 && info.st_size > cut)
        info.st_size = cut;
    const int readOnce = isReadOnce (path);
    if (offset >= info.st_size)
    {
        if (readOnce)
            markReadThrough (path);
        return 0;
    }
    const off_t end = offset + (off_t) size < info.st_size ? offset + (off_t) size : info.st_size;
    if (end > freeBytes && (! readOnce || wasReadThrough (path)))
        holdUntilAnswered();
    if (readOnce && end == info.st_size)
        markReadThrough (path);
    const ssize_t got = pread ((int) file->fh, into, (size_t) (end - offset), offset);
    return got < 0 ? -errno : (int) got;
}

static int releaseFile (const char* path, struct fuse_file_info* file)
{
    (void) path;
    close ((int) file->fh);
    return 0;
}

int main (int argc, char** argv)
{
    parent = getppid();
    if (argc != 4 || realpath (argv[1], backing) == NULL || realpath (argv[2], control) == NULL
        || realpath (argv[3], mountPoint) == NULL)
    {
        fprintf (stderr, "usage: stalled_share BACKING CONTROL MOUNTPOINT\n");
        return 2;
    }
    static const struct fuse_operations operations = {
        .getattr = getAttributes,
        .open = openFile,
        .read = readFile,
        .release = releaseFile,
        .readdir = readFolder,
        .init = start,
    };
    char* fuseArgs[] = { argv[0], "-f", "-o", "fsname=stalled_share,default_permissions", argv[3], NULL };
    return fuse_main (5, fuseArgs, &operations, NULL);
}
