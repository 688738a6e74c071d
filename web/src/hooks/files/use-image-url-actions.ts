import { useCallback, useState, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { uuidV4 } from '../../utils/optimistic';
import { imageUrlToFile } from '../../utils/helpers/image-conversion';
import { saveBlob } from '../../utils/helpers/save-blob';
import { storageRoutes } from '../../utils/helpers/storage-routes';
import { dispatchToast } from '../../vestrel';
import { useTeamCurrent } from '../teams/use-team-current';
import { useFileCreate } from './use-file-create';
import { useFileUploader } from './use-file-uploader';

/** Download and save-to-files of a picture that is only an address (AI answers, the picture viewer). */
export function useImageUrlActions({ src, alt, imgRef }: { src?: string | null; alt?: string | null; imgRef?: RefObject<HTMLImageElement | null> }) {
  const { t } = useTranslation();
  const { team } = useTeamCurrent();
  const { uploadFileToGcs } = useFileUploader();
  const { setFile } = useFileCreate();
  const [saving, setSaving] = useState(false);

  const handleDownload = useCallback(async () => {
    if (!src) return;
    const file = await imageUrlToFile(src, alt, imgRef?.current);
    if (file) {
      saveBlob(file, file.name);
      dispatchToast({ variant: 'info', title: t('files.downloaded'), description: t('files.image-saved-device') });
      return;
    }
    window.open(src, '_blank', 'noopener,noreferrer');
    dispatchToast({ variant: 'info', title: t('files.image-opened'), description: t('files.image-right-click') });
  }, [alt, imgRef, src, t]);

  const handleSave = useCallback(async () => {
    if (!team.id || !src || saving) return;
    setSaving(true);
    try {
      const file = await imageUrlToFile(src, alt, imgRef?.current);
      if (!file) throw new Error('Could not process image');
      const code = uuidV4();
      const route = storageRoutes.aiFile(team.id, code);
      if (!route) throw new Error('no storage route');
      // Only bytes that reached the file store are registered.
      const stored = await uploadFileToGcs(file, null, route);
      if (!stored) throw new Error('upload failed');
      await setFile({ variables: { name: file.name, type: file.type, size: file.size, code, location: route, category: 'image' } });
      dispatchToast({ variant: 'success', title: t('files.saved'), description: t('files.image-added') });
    } catch (error) {
      console.error(error);
      dispatchToast({ variant: 'warning', title: t('files.error'), description: t('files.image-save-failed') });
    } finally {
      setSaving(false);
    }
  }, [alt, imgRef, saving, setFile, src, t, team.id, uploadFileToGcs]);

  return { handleDownload, handleSave, saving };
}
