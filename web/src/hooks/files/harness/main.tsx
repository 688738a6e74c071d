// Development and test page: one place's folders and files with the upload, download, zip, copy and move
// operations on plain buttons, the global uploader mounted, so browser tests can act as a user would.
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { ApolloProvider } from '@apollo/client/react';
import { BrowserRouter, Link, Route, Routes } from 'react-router';
import '../../../utils/i18n';
import { createGraphqlClient } from '../../../utils/data-layer/client';
import { prefetchInitialData } from '../../../utils/prefetch';
import { FileUploader } from '../../../components/Dashboard/Layout/FileUploader';
import type { File as FileRecord, Folder } from '../../../js/types';
import { ThemeProvider } from '../../../vestrel';
import { useParams } from '../../use-params-wrapper';
import { useFolderCopyMove } from '../../folders/use-folder-copy-move';
import { useFolderDataFolders } from '../../folders/use-folder-data-folders';
import { useFolderDialog } from '../../folders/use-folder-dialog';
import { useFolderDownload } from '../../folders/use-folder-download';
import { useFileDataFiles } from '../use-file-data-files';
import { useFileDelete, type FileOrFolder } from '../use-file-delete';
import { useFileDownload } from '../use-file-download';
import { useFilesBulkActions } from '../use-files-bulk-actions';
import { triggerFileUpload } from '../use-file-uploader';

document.title = 'Files harness';

function FolderRow({ folder, others, project }: { folder: Folder; others: Folder[]; project: string }) {
  const { duplicateFolder, moveFolderToFolder } = useFolderCopyMove({ projectId: project, type: 'files' });
  const { downloadFolder } = useFolderDownload({ projectId: project, type: 'files' });
  const name = folder.name ?? '';
  return (
    <li data-testid="folder-row" data-name={name} data-id={folder.id} data-item-id={folder.id}>
      <Link to={`/${project}/files/${folder.id}`}>{`Open ${name}`}</Link>
      <button onClick={() => void duplicateFolder(folder)}>{`Duplicate ${name}`}</button>
      <button onClick={() => void downloadFolder(folder)}>{`Download ${name}`}</button>
      {others.map((target) => (
        <button key={target.id} onClick={() => void moveFolderToFolder(folder, target.id)}>{`Move ${name} into ${target.name}`}</button>
      ))}
      {folder.upfolder?.id && <button onClick={() => void moveFolderToFolder(folder, null)}>{`Move ${name} to the top`}</button>}
    </li>
  );
}

function Place() {
  const { project = '', id: folderId } = useParams();
  const { files } = useFileDataFiles({ projectId: project, folderId });
  const { folders } = useFolderDataFolders({ projectId: project, folderId, type: 'files' });
  const [selected, setSelected] = useState<FileOrFolder[]>([]);
  const bulk = useFilesBulkActions({ selected, setSelected, projectId: project, folderId });
  const { downloadFiles } = useFileDownload();
  const { handleDelete } = useFileDelete({ projectId: project, folderId });
  const { handleFolderDialog } = useFolderDialog({ projectId: project, folderId, type: 'files' });
  const isSelected = (f: FileRecord) => selected.some((s) => s.id === f.id);
  const toggle = (f: FileRecord) => setSelected(isSelected(f) ? selected.filter((s) => s.id !== f.id) : [...selected, f]);

  return (
    <main data-place={folderId ?? project}>
      <nav>
        <button onClick={triggerFileUpload}>Upload files</button>
        <button onClick={() => handleFolderDialog()}>New folder</button>
        <button disabled={!bulk.hasFiles || bulk.isDownloading} onClick={() => void bulk.handleDownloadAsZip()}>
          Download as zip
        </button>
        {folderId && <Link to={`/${project}/files`}>Back to the top</Link>}
      </nav>
      <ul aria-label="Folders">
        {folders.map((f) => (
          <FolderRow key={f.id} folder={f} others={folders.filter((o) => o.id !== f.id)} project={project} />
        ))}
      </ul>
      <ul aria-label="Files">
        {files.map((f) => (
          <li key={f.id} data-testid="file-row" data-name={f.name ?? ''} data-id={f.id} data-item-id={f.id} data-location={f.location ?? ''}>
            <input type="checkbox" aria-label={`Select ${f.name}`} checked={isSelected(f)} onChange={() => toggle(f)} />
            <span>{f.name}</span>
            <button onClick={() => void downloadFiles([f])}>{`Download ${f.name}`}</button>
            <button onClick={() => handleDelete([f])}>{`Delete ${f.name}`}</button>
          </li>
        ))}
      </ul>
      <FileUploader />
    </main>
  );
}

const { client } = await createGraphqlClient();
await prefetchInitialData(client);

createRoot(document.getElementById('root')!).render(
  <BrowserRouter>
    <ApolloProvider client={client}>
      <ThemeProvider>
        <Routes>
          <Route path="/:project/:category?/:id?/:id2?" element={<Place />} />
        </Routes>
      </ThemeProvider>
    </ApolloProvider>
  </BrowserRouter>,
);
document.body.dataset.ready = '1';
