<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-FileCopyrightText: 2026 DeziZavure contributors -->
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->

<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>KuAppDelegate</name>
    <message numerus="yes">
        <source>Found %d files were infected</source>
        <translation>
            <numerusform>%Ln infected file found</numerusform>
            <numerusform>%Ln infected files found</numerusform>
        </translation>
    </message>
    <message>
        <source>No torjan</source>
        <translation>No trojans found</translation>
    </message>
    <message>
        <source>clean End</source>
        <translation>Cleaning finished</translation>
    </message>
    <message numerus="yes">
        <source>Infection of %d files</source>
        <translation>
            <numerusform>%Ln infected file</numerusform>
            <numerusform>%Ln infected files</numerusform>
        </translation>
    </message>
    <message>
        <source>Is not a valid email address</source>
        <translation>This is not a valid e-mail address</translation>
    </message>
    <message>
        <source>http://www.tolvane.com/</source>
        <translation>http://www.tolvane.com/</translation>
    </message>
    <message>
        <source>Scan incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%d places could not be examined</source>
        <translation>
            <numerusform>%Ln place could not be examined</numerusform>
            <numerusform>%Ln places could not be examined</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%d files could not be removed</source>
        <translation>
            <numerusform>%Ln file could not be removed</numerusform>
            <numerusform>%Ln files could not be removed</numerusform>
        </translation>
    </message>
    <message>
        <source>These files are still there:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>found again by the scan after the removal</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Restored %n files</source>
        <translation>
            <numerusform>Restored %Ln file</numerusform>
            <numerusform>Restored %Ln files</numerusform>
        </translation>
    </message>
    <message>
        <source>Moved to quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unset for every service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repaired</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not unset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not repaired</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already gone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not examined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Restored %n lists</source>
        <translation>
            <numerusform>Restored %Ln list</numerusform>
            <numerusform>Restored %Ln lists</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%Ln file</numerusform>
            <numerusform>%Ln files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lists</source>
        <translation>
            <numerusform>%Ln list</numerusform>
            <numerusform>%Ln lists</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KuScanFlow</name>
    <message numerus="yes">
        <source>%n files could not be restored</source>
        <translation>
            <numerusform>%Ln file could not be restored</numerusform>
            <numerusform>%Ln files could not be restored</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lists look like a trojan's and are left in place</source>
        <translation>
            <numerusform>%Ln list looks like a trojan's and is left in place</numerusform>
            <numerusform>%Ln lists look like a trojan's and are left in place</numerusform>
        </translation>
    </message>
    <message>
        <source>Administrator rights are needed for these places:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It ended before the work was done: what it changed is unknown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: %1; then press Scan again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: restart the Mac, so that nothing the trojans started stays in memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: restart the Mac, then press Scan again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: start DeziZavure again and press Scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: the restored files include the trojan's own. Press Scan to find them again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing can be scanned or removed until DeziZavure is started again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Removed %n files</source>
        <translation>
            <numerusform>Removed %Ln file</numerusform>
            <numerusform>Removed %Ln files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Repaired %n lists</source>
        <translation>
            <numerusform>Repaired %Ln list</numerusform>
            <numerusform>Repaired %Ln lists</numerusform>
        </translation>
    </message>
    <message>
        <source>Restored from quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring…</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Scanning… %n places examined</source>
        <translation>
            <numerusform>Scanning… %Ln place examined</numerusform>
            <numerusform>Scanning… %Ln places examined</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Scanning home %1 of %2… %n places examined</source>
        <translation>
            <numerusform>Scanning home %1 of %2… %Ln place examined</numerusform>
            <numerusform>Scanning home %1 of %2… %Ln places examined</numerusform>
        </translation>
    </message>
    <message>
        <source>The administrator part of DeziZavure ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What was done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What was restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Why nothing was removed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>repaired %n lists</source>
        <translation>
            <numerusform>repaired %Ln list</numerusform>
            <numerusform>repaired %Ln lists</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>KuTargetChoice</name>
    <message>
        <source>Check this folder before you trust the result:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Mac disk or folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeziZavure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeziZavure still looks at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeziZavure still looks at this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeziZavure — %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This disk&apos;s services are not running here: nothing is unloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder cannot be scanned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder cannot be scanned: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuThreatTree</name>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Infected file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file lies here:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>infected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuUpdateAndFeedBack</name>
    <message>
        <source>Checking for updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not check for updates: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do&amp;wnload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open this address in your web browser:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the product page to download the new version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thank you: your feedback was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have the latest version (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer named no version</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuAccountModel</name>
    <message>
        <source>Threat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What became of it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Why</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuDetailWindow</name>
    <message>
        <source>Infected files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each file&apos;s name, the folder it lies in and its size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in &amp;file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the selected file in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closes the list of infected files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuFeedBackWindow</name>
    <message>
        <source>DeziZavure Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tell us about this scan. Both fields are optional.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;E-mail address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional: where the maker may answer you</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Message:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional: what you would like the maker to know</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent with your words: the infected paths, and this computer&apos;s model, serial number, system version and boot time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Not now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close without sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closes this window; nothing is sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sends your address, your message and the infected paths to the maker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send the feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not send the feedback: %1. What you wrote is still here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit without sending</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuMainWindow</name>
    <message>
        <source>DeziZavure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds and removes Mac trojans</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Home page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the maker&apos;s home page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Product page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the product page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Threats found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Scan to look for the Flashback trojans and five launch-agent trojans. Nothing is changed until you press Remove.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the trojans: their services are stopped and their files deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the trojans</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the infected files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan for trojans</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look &amp;at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What to scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer, or a Mac disk or folder mounted here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Mac disk or folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved to quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Res&amp;tore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Puts back the files this removal moved to quarantine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What to do next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each file the work dealt with: its threat, what became of it and why</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuTitleStrip</name>
    <message>
        <source>Minimise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuWelcomeWindow</name>
    <message>
        <source>Welcome to DeziZavure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DeziZavure looks for the Flashback trojans and five launch-agent trojans in every folder where they hide, and removes them. To read and clean those folders it needs administrator rights: you will be asked for an administrator&apos;s password, then a small helper does that work with those rights, while this window keeps running as you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Why administrator rights were not granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends DeziZavure without asking for administrator rights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continue as administrator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue as administrator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asks for an administrator&apos;s password, then starts the helper that scans and removes with administrator rights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Administrator rights were not granted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KuProblemWords</name>
    <message>
        <source>unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a link that root did not make; it is not followed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a link leads outside</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 leads outside %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it lies outside %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it names %1 itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the path holds a &quot;%1&quot; component</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it changed while it was being replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it changed while being read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder; a path read from a file never removes one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a mount point; other file systems are not entered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it belongs to user %1, not to the owner of the file that names it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is immutable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is append-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large; not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>larger than %1 MiB; not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nested deeper than %1 levels; not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds too many values to read safely; not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large when expanded; not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not enough memory to read it; not read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it can no longer be read as a property list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the repaired list would be too large to read back; the original is kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds text that is not UTF-8; rewriting it would change its meaning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be waited for: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 exited with status %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was ended by signal %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended in an unknown way</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this volume has no service manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a file of the operating system is never deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kept so the next scan finds it again: the program it starts could not be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kept: %1 still injects it and could not be repaired</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its original could not be kept, so it was not changed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it leads outside the target; not swept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 cache entries could not be removed: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the volume is mounted read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is on a volume mounted read-only; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cleaning the running system needs root rights (run it with sudo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no rights to change %1 (%2); nothing was changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it changed after the repair; it is not overwritten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is gone; a repaired list is only put back over the repair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder was not restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder is gone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its kept copy cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its kept copy is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its link target was not kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the quarantine store %1 is refused: it is not an absolute path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the quarantine store is refused: %1 is a link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the quarantine store is refused: %1 belongs to user %2, not to root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the quarantine store is refused: others may write to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open the quarantine store %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the quarantine store %1 holds no entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry %1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read entry %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the manifest of %1 is refused: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>record %1 is malformed (&quot;%2&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is of an unknown version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it names another entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder was not made by root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its manifest was not made by root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it changed while it was being kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is nested deeper than %1 levels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it lies outside the target&apos;s root and home folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot copy it: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the manifest: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the entry&apos;s manifest would grow past %1 MiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the quarantine store needs %1 MiB but has %2 MiB free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removed only in part: %1 entries inside were deleted and are kept in quarantine, the rest stayed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is another file system; it would not be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its entry does not say which folder the clean worked in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer the folder the clean worked in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it lies outside the target of its entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its set-user-ID and set-group-ID bits are not restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a socket is not recreated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a device is not recreated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its extended attribute %1 was not restored: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entry %1 holds no such path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no entry of %1 holds it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the originals were put back, but the entry could not be marked: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot purge %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>administrator rights are needed: clean again as root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unmount %1, then clean again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unmount it, then clean again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>remove the immutable flag: chattr -i %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>remove the append-only flag: chattr -a %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>once its program is removed, clean again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>once %1 is repaired, clean again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mount %1 read-write, then clean again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mount the volume that holds %1 read-write, then clean again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
